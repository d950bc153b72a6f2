// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The settings file is the user's and may change behind a running copy's back: another copy of
// the program saves into it, the user edits it by hand. A save merges member by member before it
// replaces the file, under a lock on the folder; a usable change is taken at once.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "native_text.h"
#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "settings/config_loader.h"
#include "settings/save_lock.h"
#include "test_files.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(SavedSettings)

namespace {

using Edit = std::function<void(SavedSettings &)>;

SavedSettings edited(SavedSettings settings, const Edit &edit) {
    edit(settings);
    return settings;
}

// previous_settings() as a hand edit leaves it: `from` replaced by `to` in the file's text, line
// ends as this system writes them.
QByteArray hand_edited(const QByteArray &from, const QByteArray &to) {
    QByteArray text = file_text(previous_settings());
    const QByteArray native_from = native_text(from);
    const qsizetype at = text.indexOf(native_from);
    if (at < 0) {
        qFatal("the settings file has no %s", from.constData());
    }
    return text.replace(at, native_from.size(), native_text(to));
}

// An editor that saves by writing a new file and renaming it over the old one.
void save_as_editor(const QString &path, const QByteArray &text) {
    write_file(path, text);
}

// An editor, or `echo >`, that writes over the old file.
void write_over(const QString &path, const QByteArray &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

}  // namespace

class TestSharedSettingsFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    SettingsLocations locations;

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        locations = SettingsLocations::under(root->path());
        write_file(locations.CONFIG_FILE, file_text(previous_settings()));
    }

    void two_copies_merge_member_by_member_data();
    void two_copies_merge_member_by_member();
    void a_hand_edit_is_kept_by_the_next_save_data();
    void a_hand_edit_is_kept_by_the_next_save();
    void a_file_gone_is_written_anew();
    void an_unusable_file_met_at_a_save_is_kept_and_replaced();
    void a_usable_change_is_taken_at_once_data();
    void a_usable_change_is_taken_at_once();
    void a_folder_made_again_is_followed_data();
    void a_folder_made_again_is_followed();
    void a_change_not_saved_yet_outlives_a_change_taken();
    void where_both_changed_a_member_the_later_change_wins_data();
    void where_both_changed_a_member_the_later_change_wins();
    void a_save_waits_for_a_copy_that_holds_the_lock();
    void a_copy_that_never_lets_go_holds_a_save_up_only_so_long();
    void a_save_that_may_not_wait_is_tried_again_until_it_goes_on();
    void copies_saving_at_once_lose_nothing();
};

void TestSharedSettingsFile::two_copies_merge_member_by_member_data() {
    QTest::addColumn<SavedSettings>("first");   // what the first copy shows when it saves
    QTest::addColumn<SavedSettings>("second");  // what the second one shows when it saves after
    QTest::addColumn<SavedSettings>("merged");  // the file then, and what the second one shows
    const SavedSettings start = previous_settings();
    const auto salary_2222 = [](SavedSettings &s) { s.monthly_salary = "2222"; };
    QTest::newRow("the other copy changed nothing")
        << edited(start, salary_2222) << start << edited(start, salary_2222);
    QTest::newRow("different texts")
        << edited(start, salary_2222) << edited(start, [](SavedSettings &s) { s.workdays = "20"; })
        << edited(start, [](SavedSettings &s) {
               s.monthly_salary = "2222";
               s.workdays = "20";
           });
    QTest::newRow("the same text: each keeps its own, the later save the file")
        << edited(start, salary_2222)
        << edited(start, [](SavedSettings &s) { s.monthly_salary = "9000"; })
        << edited(start, [](SavedSettings &s) { s.monthly_salary = "9000"; });
    QTest::newRow("one dragged, the other pinned") << edited(start, [](SavedSettings &s) {
        s.x = -1200;
        s.y = 300;
    }) << edited(start, [](SavedSettings &s) {
        s.topmost = false;
    }) << edited(start, [](SavedSettings &s) {
        s.x = -1200;
        s.y = 300;
        s.topmost = false;
    });
    QTest::newRow("one pinned, the other dragged and edited")
        << edited(start, [](SavedSettings &s) { s.topmost = false; })
        << edited(start,
                  [](SavedSettings &s) {
                      s.x = 40;
                      s.end_time = "18:30";
                  })
        << edited(start, [](SavedSettings &s) {
               s.topmost = false;
               s.x = 40;
               s.end_time = "18:30";
           });
    QTest::newRow("one rested the weekend, the other edited the salary")
        << edited(start,
                  [](SavedSettings &s) {
                      s.rest_days = {6, 7};
                  })
        << edited(start, salary_2222) << edited(start, [](SavedSettings &s) {
               s.rest_days = {6, 7};
               s.monthly_salary = "2222";
           });
}

// Two copies started on the same file, as a copy that hung at start and one started meanwhile:
// the one that saves last writes what it changed, and takes what it did not change from the
// file, so the other's edits stay.
void TestSharedSettingsFile::two_copies_merge_member_by_member() {
    QFETCH(SavedSettings, first);
    QFETCH(SavedSettings, second);
    QFETCH(SavedSettings, merged);
    RunningCopy one(locations);
    RunningCopy other(locations);
    one.shown = first;
    QVERIFY(one.save());
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(first));
    other.shown = second;
    QVERIFY(other.save());
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(merged));
    QCOMPARE(other.shown, merged);
    // And back: the first copy takes what the second one wrote and keeps nothing stale.
    QVERIFY(one.save());
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(merged));
    QCOMPARE(one.shown, merged);
}

void TestSharedSettingsFile::a_hand_edit_is_kept_by_the_next_save_data() {
    QTest::addColumn<QByteArray>("hand_edit");  // the file after the user edited it
    QTest::addColumn<SavedSettings>("shown");   // what the copy shows when it next saves
    QTest::addColumn<SavedSettings>("merged");  // the file then, and what the copy shows
    const SavedSettings start = previous_settings();
    const auto unpinned = [](SavedSettings &s) { s.topmost = false; };
    QTest::newRow("workdays, then the pin")
        << hand_edited("\"workdays\": \"20\"", "\"workdays\": \"22.5\"") << edited(start, unpinned)
        << edited(start, [](SavedSettings &s) {
               s.workdays = "22.5";
               s.topmost = false;
           });
    QTest::newRow("workdays as a number, then a salary edit")
        << hand_edited("\"workdays\": \"20\"", "\"workdays\": 22")
        << edited(start, [](SavedSettings &s) { s.monthly_salary = "8500"; })
        << edited(start, [](SavedSettings &s) {
               s.monthly_salary = "8500";
               s.workdays = "22";
           });
    QTest::newRow("the place, in a window never dragged")
        << hand_edited("\"x\": 0,\n  \"y\": 0", "\"x\": 700,\n  \"y\": -20")
        << edited(start, unpinned) << edited(start, [](SavedSettings &s) {
               s.x = 700;
               s.y = -20;
               s.topmost = false;
           });
    QTest::newRow("the place, in a window dragged since")
        << hand_edited("\"x\": 0,\n  \"y\": 0", "\"x\": 700,\n  \"y\": -20")
        << edited(start,
                  [](SavedSettings &s) {
                      s.x = 1500;
                      s.y = 60;
                  })
        << edited(start, [](SavedSettings &s) {
               s.x = 1500;
               s.y = 60;
           });
    QTest::newRow("the on-top state, in a window never pinned")
        << hand_edited("\"topmost\": true", "\"topmost\": false")
        << edited(start, [](SavedSettings &s) { s.start_time = "9:00"; })
        << edited(start, [](SavedSettings &s) {
               s.start_time = "9:00";
               s.topmost = false;
           });
    QTest::newRow("another layout, another order, a key of the user's")
        << QByteArray(
               "{\"topmost\": true, \"end_time\": \"17:30\", \"note\": \"raise in March\",\n"
               "\"start_time\": \"8:30\", \"workdays\": \"21\", \"monthly_salary\": \"8000\",\n"
               "\"x\": 0, \"y\": 0}")
        << edited(start, unpinned) << edited(start, [](SavedSettings &s) {
               s.workdays = "21";
               s.topmost = false;
           });
    QTest::newRow("rest days added by hand with slips, then the pin")
        << hand_edited("\"topmost\": true",
                       "\"topmost\": true,\n  \"rest_days\": [7, \"6\", 6, 9, 7]")
        << edited(start, unpinned) << edited(start, [](SavedSettings &s) {
               s.topmost = false;
               s.rest_days = {6, 7};
           });
    QTest::newRow("the same file written again")
        << file_text(start) << edited(start, unpinned) << edited(start, unpinned);
}

// The user edits the file while the copy runs, and the copy saves later for a change of its own
// (the pin, a drag, a field): the hand edit stays, member by member.
void TestSharedSettingsFile::a_hand_edit_is_kept_by_the_next_save() {
    QFETCH(QByteArray, hand_edit);
    QFETCH(SavedSettings, shown);
    QFETCH(SavedSettings, merged);
    RunningCopy running(locations);
    save_as_editor(locations.CONFIG_FILE, hand_edit);
    running.shown = shown;
    QVERIFY(running.save());
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(merged));
    QCOMPARE(running.shown, merged);
}

// Removed while the copy runs: the next save writes what the copy shows, all of it.
void TestSharedSettingsFile::a_file_gone_is_written_anew() {
    RunningCopy running(locations);
    QVERIFY(QFile::remove(locations.CONFIG_FILE));
    running.shown.topmost = false;
    QVERIFY(running.save());
    QCOMPARE(read_file(locations.CONFIG_FILE),
             file_text(edited(previous_settings(), [](SavedSettings &s) { s.topmost = false; })));
    QCOMPARE(running.takings, 0);
}

// A hand edit with a slip made while the copy runs: at its next save it is kept beside the file,
// as one found at start, and nothing of it is taken.
void TestSharedSettingsFile::an_unusable_file_met_at_a_save_is_kept_and_replaced() {
    RunningCopy running(locations);
    const QByteArray slip = hand_edited("\"workdays\": \"20\",", "\"workdays\": 22.5.5,");
    save_as_editor(locations.CONFIG_FILE, slip);
    running.shown.topmost = false;
    QVERIFY(running.save(make_moment(2026, 12, 14, 9, 30)));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(running.shown));
    QCOMPARE(running.shown,
             edited(previous_settings(), [](SavedSettings &s) { s.topmost = false; }));
    QCOMPARE(stray_files(locations), QStringList{"settings.unreadable-20261214-093000.json"});
    QCOMPARE(
        read_file(QDir(locations.CONFIG_DIR).filePath("settings.unreadable-20261214-093000.json")),
        slip);
}

void TestSharedSettingsFile::a_usable_change_is_taken_at_once_data() {
    QTest::addColumn<bool>("by_rename");
    QTest::newRow("an editor that renames a new file over it") << true;
    QTest::newRow("an editor that writes over it") << false;
}

// Without waiting for a save of its own: the copy shows the user's edit at once, and writes
// nothing for it, so the file stays exactly as the user wrote it. Twice, so that the watch
// outlives a file replaced by another.
void TestSharedSettingsFile::a_usable_change_is_taken_at_once() {
    QFETCH(bool, by_rename);
    RunningCopy running(locations);
    const auto edit = by_rename ? save_as_editor : write_over;
    for (const QByteArray workdays : {"21.5", "23"}) {
        const QByteArray text = hand_edited("\"20\"", "\"" + workdays + "\"");
        edit(locations.CONFIG_FILE, text);
        QTRY_COMPARE(running.shown.workdays, workdays.toStdString());
        QTest::qWait(100);
        QCOMPARE(read_file(locations.CONFIG_FILE), text);
    }
    QCOMPARE(running.shown,
             edited(previous_settings(), [](SavedSettings &s) { s.workdays = "23"; }));
}

void TestSharedSettingsFile::a_folder_made_again_is_followed_data() {
    QTest::addColumn<bool>("by_rename");
    QTest::addColumn<int>("gone_ms");  // how long the folder stays away
    QTest::newRow("made again at once, a new file renamed in") << true << 0;
    QTest::newRow("made again at once, a file written") << false << 0;
    QTest::newRow("away a while, a new file renamed in") << true << 300;
    QTest::newRow("away a while, a file written") << false << 300;
}

// A sync tool or the user removes the settings folder and makes it again with a file of another
// salary: the copy shows it without a save of its own, and again after a second round.
void TestSharedSettingsFile::a_folder_made_again_is_followed() {
#ifdef _WIN32
    QSKIP(
        "Windows keeps the name of a removed folder while a program watches it: under Wine it "
        "could not be made again in 10 s of tries");
#endif
    QFETCH(bool, by_rename);
    QFETCH(int, gone_ms);
    RunningCopy running(locations);
    const auto edit = by_rename ? save_as_editor : write_over;
    for (const QByteArray salary : {"9100", "9200"}) {
        QVERIFY(QDir(locations.CONFIG_DIR).removeRecursively());
        QTest::qWait(gone_ms);
        QVERIFY(QDir().mkdir(locations.CONFIG_DIR));
        const QByteArray text = hand_edited("\"8000\"", "\"" + salary + "\"");
        edit(locations.CONFIG_FILE, text);
        QTRY_COMPARE_WITH_TIMEOUT(running.shown.monthly_salary, salary.toStdString(), 10000);
        QCOMPARE(read_file(locations.CONFIG_FILE), text);
    }
    QCOMPARE(running.shown,
             edited(previous_settings(), [](SavedSettings &s) { s.monthly_salary = "9200"; }));
}

// A field typed into but not saved yet (the save waits 400 ms) is the user's newest word: a
// change of the same member in the file meanwhile does not undo it, neither when taken nor at
// the save that follows; the rest of that change is taken.
void TestSharedSettingsFile::a_change_not_saved_yet_outlives_a_change_taken() {
    RunningCopy running(locations);
    running.shown.monthly_salary = "9100";
    save_as_editor(locations.CONFIG_FILE, hand_edited("\"8000\",\n  \"workdays\": \"20\"",
                                                      "\"7000\",\n  \"workdays\": \"19\""));
    QTRY_COMPARE(running.shown.workdays, std::string("19"));
    QCOMPARE(running.shown.monthly_salary, "9100");
    QVERIFY(running.save());
    QCOMPARE(read_file(locations.CONFIG_FILE),
             file_text(edited(previous_settings(), [](SavedSettings &s) {
                 s.monthly_salary = "9100";
                 s.workdays = "19";
             })));
}

void TestSharedSettingsFile::where_both_changed_a_member_the_later_change_wins_data() {
    QTest::addColumn<int>("edited_s");        // when this copy changed the salary; 0: it did not
    QTest::addColumn<int>("file_changed_s");  // when the file changed; 0: it did not
    QTest::addColumn<bool>("taken");          // whether the file's salary is taken
    QTest::newRow("only the file changed") << 0 << 20 << true;
    QTest::newRow("only this copy changed") << 10 << 0 << false;
    QTest::newRow("both, the file later") << 10 << 20 << true;
    QTest::newRow("both, this copy later") << 20 << 10 << false;
    QTest::newRow("both at the same moment: this copy's, which the user sees") << 10 << 10 << false;
}

// The merge itself: a hand edit made after a key press replaces that key's value; a key pressed
// after the file changed stays. Members neither side changed, and those only one changed, go as
// they always did.
void TestSharedSettingsFile::where_both_changed_a_member_the_later_change_wins() {
    QFETCH(int, edited_s);
    QFETCH(int, file_changed_s);
    QFETCH(bool, taken);
    using namespace std::chrono;
    const EditTimes::Time start = system_clock::now() - hours(1);
    const SavedSettings synced = previous_settings();
    const SettingsRecord base = record_of(synced);
    SavedSettings live = synced;
    EditTimes edited;
    if (edited_s > 0) {
        live.monthly_salary = "9100";
        edited.mark(synced, live, start + seconds(edited_s));
    }
    SettingsRecord file = base;
    if (file_changed_s > 0) {
        file.monthly_salary = std::string("7000");
        file.workdays = std::string("19");
    }
    const FileEdits edits =
        edits_to_take(base, file, start + seconds(file_changed_s), synced, live, edited);
    QCOMPARE(edits[&SettingsRecord::monthly_salary].has_value(), taken);
    if (taken) {
        QCOMPARE(text_form(*edits[&SettingsRecord::monthly_salary]), "7000");
    }
    QCOMPARE(edits[&SettingsRecord::workdays].has_value(), file_changed_s > 0);
    for (auto untouched : {&SettingsRecord::start_time, &SettingsRecord::end_time,
                           &SettingsRecord::x, &SettingsRecord::y, &SettingsRecord::topmost}) {
        QVERIFY(!edits[untouched]);
    }
}

namespace {

// Another copy in the middle of its save: a thread that holds the save lock `lock_file` for
// `milliseconds`, or until it is destroyed. It has the lock once constructed.
class LockHolder {
  public:
    LockHolder(const QString &lock_file, int milliseconds)
        : _thread([this, lock_file, milliseconds] {
              const SaveLock lock(lock_file, SAVE_LOCK_WAIT_MS);
              std::unique_lock<std::mutex> state(_mutex);
              _holding = lock.state() == SaveLock::State::held;
              _ready = true;
              _changed.notify_all();
              _changed.wait_for(state, std::chrono::milliseconds(milliseconds),
                                [this] { return _done; });
          }) {
        std::unique_lock<std::mutex> state(_mutex);
        _changed.wait(state, [this] { return _ready; });
    }
    ~LockHolder() {
        {
            const std::lock_guard<std::mutex> state(_mutex);
            _done = true;
        }
        _changed.notify_all();
        _thread.join();
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool holding() {
        const std::lock_guard<std::mutex> state(_mutex);
        return _holding;
    }

  private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _ready = false;
    bool _holding = false;
    bool _done = false;
    std::thread _thread;
};

}  // namespace

// Another copy is in the middle of its save: this one waits for it, then merges what it wrote.
// The lock adds nothing to the folder.
void TestSharedSettingsFile::a_save_waits_for_a_copy_that_holds_the_lock() {
    RunningCopy running(locations);
    running.shown.topmost = false;
    QElapsedTimer saving;
    {
        LockHolder other(save_lock_of(locations), 500);
        QVERIFY(other.holding());
        saving.start();
        QVERIFY(running.save());
    }
    QVERIFY2(saving.elapsed() >= 400 && saving.elapsed() < SAVE_LOCK_WAIT_MS,
             qPrintable(QString::number(saving.elapsed())));
    QCOMPARE(stray_files(locations), QStringList());
}

// A copy stopped while it held the lock (SIGSTOP, a debugger) would otherwise keep every other
// copy from ever saving.
void TestSharedSettingsFile::a_copy_that_never_lets_go_holds_a_save_up_only_so_long() {
    RunningCopy running(locations);
    running.shown.topmost = false;
    LockHolder stopped(save_lock_of(locations), 600000);
    QVERIFY(stopped.holding());
    QElapsedTimer saving;
    saving.start();
    QVERIFY(running.save());
    QVERIFY2(saving.elapsed() >= SAVE_LOCK_WAIT_MS - 100,
             qPrintable(QString::number(saving.elapsed())));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(running.shown));
}

// The window's saves never wait: while another copy holds the lock they give up at once, leaving
// the file alone, and are tried again; once the lock has been held for SAVE_LOCK_WAIT_MS, the
// save goes on without it.
void TestSharedSettingsFile::a_save_that_may_not_wait_is_tried_again_until_it_goes_on() {
    RunningCopy running(locations);
    running.shown.topmost = false;
    LockHolder stopped(save_lock_of(locations), 600000);
    QVERIFY(stopped.holding());
    QElapsedTimer saving;
    saving.start();
    qint64 longest_try = 0;
    std::optional<SaveResult> saved;
    while (!saved && saving.elapsed() < 30000) {
        QElapsedTimer trying;
        trying.start();
        saved = running.try_save();
        if (!saved) {
            longest_try = std::max(longest_try, trying.elapsed());
            QCOMPARE(read_file(locations.CONFIG_FILE), file_text(previous_settings()));
            QTest::qSleep(50);
        }
    }
    QVERIFY(saved && *saved);
    QVERIFY2(longest_try <= 20, qPrintable(QString::number(longest_try)));
    QVERIFY2(saving.elapsed() >= SAVE_LOCK_WAIT_MS - 100,
             qPrintable(QString::number(saving.elapsed())));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(running.shown));
}

// Two copies, each in its own process, save a change of their own member in a tight loop: with
// a read, a merge and a rename per save there is a window between the read and the rename in
// which the other's save would be lost, but for the lock. Each checks after every save of its
// own that the file still holds it after the other's saves.
void TestSharedSettingsFile::copies_saving_at_once_lose_nothing() {
#ifdef _WIN32
    QSKIP("the copies are forked processes");
#else
    constexpr int SAVES = 150;
    int go[2];
    QCOMPARE(::pipe(go), 0);
    std::vector<pid_t> copies;
    for (const bool salary : {true, false}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char start = 0;
            [[maybe_unused]] const auto got = ::read(go[0], &start, 1);
            RunningCopy running(locations);
            std::string &mine = salary ? running.shown.monthly_salary : running.shown.workdays;
            bool all_kept = true;
            for (int i = 1; i <= SAVES; ++i) {
                mine = std::to_string(i);
                all_kept = all_kept && running.save();
                // The other copy never changes this member, so no save of its own may undo it.
                const SettingsRecord saved = load_config(locations).record;
                all_kept =
                    all_kept && text_form(salary ? saved.monthly_salary : saved.workdays) == mine;
            }
            ::_exit(all_kept ? 0 : 1);
        }
        QVERIFY(pid > 0);
        copies.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // both start at once
    for (const pid_t pid : copies) {
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const SettingsRecord saved = load_config(locations).record;
    QCOMPARE(std::get<std::string>(saved.monthly_salary), std::to_string(SAVES));
    QCOMPARE(std::get<std::string>(saved.workdays), std::to_string(SAVES));
#endif
}

QTEST_GUILESS_MAIN(TestSharedSettingsFile)
#include "tst_shared_settings_file.moc"
