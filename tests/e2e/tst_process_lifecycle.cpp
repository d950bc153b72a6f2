// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program as a process among others: one widget per settings folder whatever the
// environment of a start, a second start that brings the first one back, lock files left behind,
// where the lock lies, a first one that cannot answer and hands over once it runs again, and the
// ways a widget is ended from outside: signals and a destroyed window. On an X server of its own
// with openbox, so that raising and activating are the window manager's and can be seen.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <memory>

#include "platform/runtime_names.h"
#include "platform/single_instance.h"
#include "test_files.h"
#include "widget_lock.h"
#include "x_session.h"

namespace {

// How a folder of the lock's place is laid out, and where the lock is expected.
enum Place { NONE, PRIVATE, READABLE, OTHERS };
enum Expected { IN_OWN, NOWHERE };
// "nobody" on most systems.
constexpr uid_t ANOTHER_USER = 65534;

// A user made for a test and removed after it, so that the widget runs as a user that has no
// session folder until the test makes one; nothing when not asked for.
class TestUser {
  public:
    explicit TestUser(bool wanted) {
        if (!wanted) {
            return;
        }
        _name = QStringLiteral("daygild-test-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("useradd", {"--no-create-home", "--user-group", "--shell",
                                          "/usr/sbin/nologin", _name}) != 0) {
            _name.clear();
            return;
        }
        if (const passwd *entry = getpwnam(_name.toLocal8Bit().constData())) {
            _id = entry->pw_uid;
        }
    }
    ~TestUser() {
        if (!_name.isEmpty()) {
            QProcess::execute("userdel", {_name});
            // Qt's runtime folder for a user without a session folder, which the widget made.
            QDir(QDir::tempPath() + "/runtime-" + _name).removeRecursively();
        }
    }
    TestUser(const TestUser &) = delete;
    TestUser &operator=(const TestUser &) = delete;

    bool made() const { return _id != 0; }
    uid_t id() const { return _id; }

  private:
    QString _name;
    uid_t _id = 0;
};

// Points of the window, in window coordinates, as the layout places them.
const QPoint PIN_BUTTON(331, 29);
const QPoint AMOUNT(195, 113);
const QPoint WORKDAYS_FIELD(287, 177);

// The settings file of an untouched first start on a 1920-pixel screen, but for `topmost` and
// `workdays`.
QByteArray settings_text(bool topmost, const QByteArray &workdays = "21.75") {
    return QByteArray("{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"") + workdays +
           "\",\n  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
           "  \"x\": 1500,\n  \"y\": 60,\n  \"topmost\": " +
           (topmost ? "true" : "false") + "\n}";
}

// Gives a file the time of an hour ago, as a file left long before.
bool make_old(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
           file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                            QFileDevice::FileModificationTime);
}

pid_t pid_of(Child &child) {
    return static_cast<pid_t>(child.process().processId());
}

// The lines a widget said about its saves.
QByteArrayList save_messages(Child &widget) {
    QByteArrayList lines;
    for (const QByteArray &line : widget.standard_error().split('\n')) {
        if (line.startsWith("daygild: the settings were not saved")) {
            lines << line;
        }
    }
    return lines;
}

}  // namespace

class TestProcessLifecycle : public QObject {
    Q_OBJECT

    XSession x11;
    std::unique_ptr<QTemporaryDir> appdata;
    // The session's runtime folder, which Qt uses (the lock lies in a place of the system's).
    std::unique_ptr<QTemporaryDir> runtime;
    std::vector<std::unique_ptr<Child>> widgets;
    std::unique_ptr<TestUser> test_user;

    QString said() {
        QString text = x11.said();
        for (const auto &widget : widgets) {
            text += widget->said();
        }
        return text;
    }
    QString xdotool(const QStringList &arguments) { return x11.run("xdotool", arguments); }

    // A widget with the settings under `root`, in the environment of this X session as changed by
    // `changes` ("NAME=value" sets, "-NAME" removes), started by `command` (the program alone,
    // or a tool that ends by starting it).
    Child &start_widget(const QString &root, const QStringList &changes = {},
                        std::function<void()> in_child = {},
                        const QStringList &command = {DAYGILD_EXE}) {
        QProcessEnvironment environment = x11.environment();
        environment.insert("APPDATA", root);
        environment.insert("XDG_RUNTIME_DIR", runtime->path());
        for (const QString &change : changes) {
            if (change.startsWith('-')) {
                environment.remove(change.mid(1));
            } else {
                environment.insert(change.section('=', 0, 0), change.section('=', 1));
            }
        }
        widgets.push_back(std::make_unique<Child>(command.value(0), command.mid(1), environment,
                                                  std::move(in_child)));
        return *widgets.back();
    }
    // The visible window of this widget, waited for as long as a start may take or until it
    // ends without one.
    QString window_of(Child &widget) {
        QString window;
        wait_until(
            [&] {
                window = visible_window(widget);
                return !window.isEmpty() || !widget.running();
            },
            START_WAIT_MS);
        return window;
    }
    QString visible_window(Child &widget) {
        const QString pid = QString::number(widget.process().processId());
        return xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Daygild$"})
            .section('\n', 0, 0);
    }
    bool visible(const QString &window) {
        return xdotool({"search", "--onlyvisible", "--name", "^Daygild$"})
            .split('\n')
            .contains(window);
    }
    bool active(const QString &window) { return xdotool({"getactivewindow"}) == window; }
    // The managed windows from bottom to top, as decimal ids like xdotool's.
    QStringList stacking() {
        const QString text = x11.run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
        QStringList windows;
        for (const QString &id : text.section('#', 1).split(',', Qt::SkipEmptyParts)) {
            windows << QString::number(id.trimmed().toULongLong(nullptr, 16));
        }
        return windows;
    }
    void click(const QString &window, QPoint in_window) {
        const QPoint at = x11.window_geometry(window).topLeft() + in_window;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        xdotool({"click", "1"});
    }
    // As the user would: a double click on the amount opens the settings page, and a click puts
    // the cursor in the workdays field. False when the page did not open.
    bool into_the_workdays_field(const QString &window) {
        const QPoint amount = x11.window_geometry(window).topLeft() + AMOUNT;
        xdotool({"mousemove", QString::number(amount.x()), QString::number(amount.y())});
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        if (!wait_until([&] { return x11.window_geometry(window).height() == 424; })) {
            return false;
        }
        click(window, WORKDAYS_FIELD);
        return true;
    }
    QString settings_file() const { return appdata->filePath("Goldmere/settings.json"); }
    // The lock of this test's settings folder, in the user's runtime folder.
    QString lock_file() const { return instance_lock_file(appdata->filePath("Goldmere")); }
    QByteArray saved() const {
        QFile file(settings_file());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write_settings(const QString &file_name, const QByteArray &text) {
        QVERIFY(QDir().mkpath(QFileInfo(file_name).path()));
        QFile file(file_name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Unpinned by a click, and the file taken away once the pin has saved it: a file now comes
    // from the close alone, and shows whether it holds the widget's state or the one it started
    // with.
    void unpin_and_take_the_file_away(const QString &window) {
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));
        QVERIFY(QFile::remove(settings_file()));
    }

    // A second start with the same settings folder hands over to the running widget at once,
    // and that one comes to the front: shown, on top of the others, with the keyboard.
    void start_again_and_expect_front(const QString &window, const QStringList &changes = {},
                                      const QStringList &command = {DAYGILD_EXE}) {
        Child &first = *widgets.front();
        start_again_and_expect_front(first, window, appdata->path(), changes, command);
    }
    void start_again_and_expect_front(Child &first, const QString &window, const QString &root,
                                      const QStringList &changes = {},
                                      const QStringList &command = {DAYGILD_EXE}) {
        QElapsedTimer since_start;
        since_start.start();
        Child &second = start_widget(root, changes, {}, command);
        // Ended, not shown: a window of its own would mean that it found no widget to hand over
        // to.
        QVERIFY2(wait_until([&] { return !second.running() || !visible_window(second).isEmpty(); },
                            START_WAIT_MS) &&
                     !second.running(),
                 qPrintable(said()));
        qInfo("the second start ended after %lld ms", since_start.elapsed());
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(wait_until([&] { return visible(window); }), qPrintable(said()));
        QVERIFY2(wait_until([&] { return stacking().value(stacking().size() - 1) == window; }),
                 qPrintable(said()));
        QVERIFY2(wait_until([&] { return active(window); }), qPrintable(said()));
        QVERIFY(first.running());
    }

  private slots:
    void initTestCase() { QVERIFY2(x11.start(), qPrintable(x11.said())); }
    void init() {
        appdata = std::make_unique<QTemporaryDir>();
        runtime = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        // A stopped widget could neither end when asked nor save.
        for (const auto &widget : widgets) {
            if (widget->running()) {
                ::kill(static_cast<pid_t>(widget->process().processId()), SIGCONT);
            }
        }
        widgets.clear();
        test_user.reset();
        // The widgets took their locks away as they ended; a file a check left for them goes too.
        QFile::remove(lock_file());
    }

    void a_second_start_restores_a_minimized_widget() {
        const QString window = window_of(start_widget(appdata->path()));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        xdotool({"windowminimize", window});
        QVERIFY2(wait_until([&] { return !visible(window); }), qPrintable(said()));
        start_again_and_expect_front(window);
    }

    void a_second_start_raises_a_widget_behind_another_window() {
        // Not kept on top, so that another window can cover it.
        write_settings(settings_file(), settings_text(false));
        const QString window = window_of(start_widget(appdata->path()));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        Child cover("xmessage", {"-geometry", "600x400+1400+0", "a window over the widget"},
                    x11.environment());
        QString cover_window;
        QVERIFY2(wait_until(
                     [&] {
                         cover_window = xdotool({"search", "--onlyvisible", "--class", "Xmessage"});
                         return !cover_window.isEmpty() &&
                                stacking().value(stacking().size() - 1) == cover_window &&
                                active(cover_window);
                     },
                     START_WAIT_MS),
                 qPrintable(said() + cover.said()));
        start_again_and_expect_front(window);
    }

    void a_lock_left_by_a_killed_widget_does_not_stop_the_next_start() {
        Child &killed = start_widget(appdata->path());
        QVERIFY2(!window_of(killed).isEmpty(), qPrintable(said()));
        const QByteArray killed_pid = QByteArray::number(killed.process().processId());
        killed.process().kill();
        QVERIFY(killed.process().waitForFinished(WAIT_MS));
        // Its file stays, naming it, while the system let its lock go; a start of another suite
        // may have cleared it meanwhile, so the next start meets it as the killed widget left it.
        if (!QFileInfo::exists(lock_file())) {
            write_file(lock_file(), killed_pid + '\n');
        }

        Child &next = start_widget(appdata->path());
        QVERIFY2(!window_of(next).isEmpty(), qPrintable(said()));
        // It holds the folder now: one more start steps aside.
        Child &third = start_widget(appdata->path());
        QVERIFY2(third.process().waitForFinished(START_WAIT_MS), qPrintable(said()));
        QCOMPARE(third.process().exitCode(), 0);
        QVERIFY(next.running());
    }

    // A widget killed leaves its lock file, and a start killed as it waited its request. The next
    // start of any widget clears them, and a save lock that nobody holds, but nothing else: not a
    // file of another name, a link, a file of another user's or one that something holds.
    void what_killed_copies_left_goes_at_the_next_start() {
        const QString folder = appdata->filePath("Goldmere");
        Child &killed = start_widget(appdata->path());
        QVERIFY2(!window_of(killed).isEmpty(), qPrintable(said()));
        const qint64 killed_pid = killed.process().processId();
        killed.process().kill();
        QVERIFY(killed.process().waitForFinished(WAIT_MS));
        const QDir place(runtime_folder().path);
        const QString request =
            place.filePath(runtime_name(folder) + request_suffix(killed_pid, 1));
        write_file(request, {});
        QVERIFY(make_old(request));
        write_file(save_lock_file(folder), {});

        const QTemporaryDir elsewhere;
        const QString other = place.filePath(runtime_name(elsewhere.filePath("Goldmere")));
        const QString target = elsewhere.filePath("target");
        write_file(target, "kept\n");
        QStringList kept{other + ".lock.old", other + ".txt", other + "-1.request"};
        for (const QString &file : kept) {
            write_file(file, {});
            QVERIFY(make_old(file));
        }
        kept << other + ".lock" << other + "-1-1.request";
        QVERIFY(QFile::link(target, other + ".lock"));
        QVERIFY(QFile::link(target, other + "-1-1.request"));
        const bool superuser = geteuid() == 0;
        if (superuser) {
            kept << other + ".save";
            write_file(kept.last(), {});
            QCOMPARE(::chown(QFile::encodeName(kept.last()), ANOTHER_USER, ANOTHER_USER), 0);
        }
        const QString held =
            place.filePath(runtime_name(elsewhere.filePath("Coinhaven")) + ".lock");
        kept << held;
        QProcess holder;
        holder.start("flock", {held, "sleep", "600"});
        const auto remove_kept = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
            for (const QString &file : kept) {
                QFile::remove(file);
            }
        });
        QVERIFY2(wait_until([&] { return holds_a_widget_lock(holder.processId()); }),
                 qPrintable(QString::fromLocal8Bit(holder.readAllStandardError())));

        const QTemporaryDir another_root;
        Child &next = start_widget(another_root.path());
        QVERIFY2(!window_of(next).isEmpty(), qPrintable(said()));
        QVERIFY(holds_a_widget_lock(next.process().processId()));
        QCOMPARE(runtime_files_of(folder), QStringList());
        for (const QString &file : kept) {
            QVERIFY2(QFileInfo(file).isSymLink() || QFileInfo(file).isFile(), qPrintable(file));
        }
        QCOMPARE(read_file(target), "kept\n");
        QVERIFY(holds_a_widget_lock(holder.processId()));
    }

    // A start that waits for an answer keeps its request while a start of another settings folder
    // clears the runtime folder, however old the request looks; it then goes on as it would have:
    // unanswered, it takes the folder over and shows a widget of its own.
    void a_waiting_starts_request_outlives_the_next_start() {
        const QString folder = appdata->filePath("Goldmere");
        Child &stopped = start_widget(appdata->path());
        QVERIFY2(!window_of(stopped).isEmpty(), qPrintable(said()));
        QCOMPARE(::kill(pid_of(stopped), SIGSTOP), 0);
        Child &asker = start_widget(appdata->path());
        const QString mine = runtime_name(folder) + QStringLiteral("-%1-").arg(pid_of(asker));
        const QDir place(runtime_folder().path);
        QString request;
        QVERIFY2(wait_until(
                     [&] {
                         request = runtime_files_of(folder).filter(mine).value(0);
                         return !request.isEmpty() || !asker.running();
                     },
                     START_WAIT_MS) &&
                     !request.isEmpty(),
                 qPrintable(said()));
        QCOMPARE(::kill(pid_of(asker), SIGSTOP), 0);
        request = place.filePath(request);
        // Given up before it was stopped only if this suite stood still for the whole wait.
        QVERIFY2(make_old(request), qPrintable(request));

        const QTemporaryDir another_root;
        Child &next = start_widget(another_root.path());
        QVERIFY2(!window_of(next).isEmpty(), qPrintable(said()));
        QVERIFY(QFileInfo::exists(request));

        QCOMPARE(::kill(pid_of(asker), SIGCONT), 0);
        QVERIFY2(!window_of(asker).isEmpty(), qPrintable(said()));
        QVERIFY(!QFileInfo::exists(request));
    }

    void the_settings_folder_is_untouched_until_the_first_save() {
        // Only the file of an older version, which the widget reads but never writes.
        write_settings(appdata->filePath("Coinhaven/settings.json"), settings_text(true));
        const QString window = window_of(start_widget(appdata->path()));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QVERIFY(!QFileInfo::exists(QFileInfo(settings_file()).path()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));
    }

    void the_guard_outlives_the_settings_folder() {
        const QString window = window_of(start_widget(appdata->path()));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));
        QVERIFY(QDir(QFileInfo(settings_file()).path()).removeRecursively());
        // The next save makes the folder again, and the running widget still holds it.
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(true); }), qPrintable(said()));
        start_again_and_expect_front(window);
    }

    void a_widget_runs_where_a_folder_it_needs_cannot_be_made_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("settings") << QStringList{"APPDATA"};
        // Qt keeps files of its own there; the lock lies in a place of the system's.
        QTest::newRow("runtime and temporary") << QStringList{"XDG_RUNTIME_DIR", "TMPDIR"};
    }
    void a_widget_runs_where_a_folder_it_needs_cannot_be_made() {
        QFETCH(QStringList, folders);
        // A file where each folder should be: nothing can be made in it.
        const QString in_the_way = appdata->filePath("a file");
        QFile file(in_the_way);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList changes;
        for (const QString &name : folders) {
            changes << name + '=' + in_the_way;
        }
        QVERIFY2(!window_of(start_widget(appdata->path(), changes)).isEmpty(), qPrintable(said()));
    }

    void a_start_that_gets_no_answer_shows_a_widget_of_its_own() {
        Child &stopped = start_widget(appdata->path());
        QVERIFY2(!window_of(stopped).isEmpty(), qPrintable(said()));
        QCOMPARE(::kill(static_cast<pid_t>(stopped.process().processId()), SIGSTOP), 0);
        QElapsedTimer since_start;
        since_start.start();
        Child &second = start_widget(appdata->path());
        QVERIFY2(!window_of(second).isEmpty(), qPrintable(said()));
        QVERIFY2(since_start.elapsed() >= SingleInstance::ANSWER_WAIT_MS,
                 qPrintable(QString::number(since_start.elapsed())));
        QVERIFY(stopped.running());
    }

    // A widget stopped (or hung, or slow to start) while later starts come: the second takes the
    // settings folder over after its wait and shows a widget; a third, started while the second
    // waits, ends only with a widget on screen. Once the first runs again it hands over to the
    // one that goes on, which comes to the front, and ends, saving: one widget is left.
    void a_stopped_widget_hands_over_when_it_runs_again() {
        Child &first = start_widget(appdata->path());
        QVERIFY2(!window_of(first).isEmpty(), qPrintable(said()));
        const auto first_pid = static_cast<pid_t>(first.process().processId());
        QCOMPARE(::kill(first_pid, SIGSTOP), 0);
        QElapsedTimer since_start;
        since_start.start();
        Child &second = start_widget(appdata->path());
        QTest::qWait(1000);
        Child &third = start_widget(appdata->path());
        // A widget of a later start shows, not before the wait for an answer.
        QVERIFY2(wait_until(
                     [&] {
                         return !visible_window(second).isEmpty() ||
                                !visible_window(third).isEmpty();
                     },
                     START_WAIT_MS),
                 qPrintable(said()));
        QVERIFY2(since_start.elapsed() >= SingleInstance::ANSWER_WAIT_MS,
                 qPrintable(QString::number(since_start.elapsed())));
        // The third ends only with a widget on screen: the second's, which answered it.
        QVERIFY2(wait_until([&] { return !third.running() || !visible_window(third).isEmpty(); },
                            START_WAIT_MS),
                 qPrintable(said()));
        if (!third.running()) {
            QCOMPARE(third.process().exitCode(), 0);
            QVERIFY2(second.running() && !visible_window(second).isEmpty(), qPrintable(said()));
        }
        // The third took the folder over in turn when the second was slow to answer, and the
        // second then handed over to it.
        QVERIFY2(wait_until([&] { return int(second.running()) + int(third.running()) == 1; }),
                 qPrintable(said()));
        Child &survivor = second.running() ? second : third;
        qInfo("the %s start goes on", &survivor == &second ? "second" : "third");
        const QString window = window_of(survivor);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QVERIFY2(wait_until([&] { return stacking().value(stacking().size() - 1) == window; }),
                 qPrintable(said()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));

        QElapsedTimer since_resume;
        since_resume.start();
        QCOMPARE(::kill(first_pid, SIGCONT), 0);
        QVERIFY2(first.process().waitForFinished(WAIT_MS), qPrintable(said()));
        qInfo("the first widget ended %lld ms after it ran again", since_resume.elapsed());
        QCOMPARE(first.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process().exitCode(), 0);
        // Its save at the hand-over took the survivor's edit, which it had not seen.
        QCOMPARE(saved(), settings_text(false));
        QVERIFY2(wait_until([&] { return active(window); }), qPrintable(said()));
        QVERIFY(survivor.running());
        // The folder is the survivor's: a start now steps aside for it.
        start_again_and_expect_front(survivor, window, appdata->path());
        // Closed last, it keeps its edit.
        survivor.process().terminate();
        QVERIFY2(survivor.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(saved(), settings_text(false));
        // The one that handed over, the one that stepped aside and the last: none left a file.
        QCOMPARE(runtime_files_of(appdata->filePath("Goldmere")), QStringList());
    }

    // Every start of one user meets the others in one place, and knows the settings folder by
    // what it is, not by how it was written.
    void one_widget_whatever_the_environment_says_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("from_the_parent");
        QTest::newRow("XDG_RUNTIME_DIR set for one start only")
            << QStringList{} << QStringList{"-XDG_RUNTIME_DIR"} << false;
        QTest::newRow("another TMPDIR")
            << QStringList{"-XDG_RUNTIME_DIR", "TMPDIR=/tmp"}
            << QStringList{"-XDG_RUNTIME_DIR", "TMPDIR={other}"} << false;
        QTest::newRow("APPDATA through a link")
            << QStringList{} << QStringList{"APPDATA={link}"} << false;
        QTest::newRow("APPDATA relative to the working folder")
            << QStringList{} << QStringList{"APPDATA={name}"} << true;
    }
    void one_widget_whatever_the_environment_says() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, from_the_parent);
        const QTemporaryDir other;
        const QString link = other.filePath("link");
        QVERIFY(QFile::link(appdata->path(), link));
        for (QString &change : second) {
            change.replace("{other}", other.path())
                .replace("{link}", link)
                .replace("{name}", QFileInfo(appdata->path()).fileName());
        }
        const QString window = window_of(start_widget(appdata->path(), first));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        const QByteArray parent = QFile::encodeName(QFileInfo(appdata->path()).path());
        Child &later = start_widget(appdata->path(), second, [from_the_parent, parent] {
            if (from_the_parent && chdir(parent.constData()) != 0) {
                _exit(127);
            }
        });
        QVERIFY2(wait_until([&] { return !later.running() || !visible_window(later).isEmpty(); },
                            START_WAIT_MS) &&
                     !later.running(),
                 qPrintable(said()));
        QCOMPARE(later.process().exitCode(), 0);
        QVERIFY2(wait_until([&] { return active(window); }), qPrintable(said()));
    }

    // The lock is the system's, not the file's: a file left behind by a crash, by another
    // machine sharing the home folder or by an older version is taken over at once.
    void a_lock_file_left_behind_is_taken_at_once_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff\x01 not a lock \n\n", 16);
        QTest::newRow("another machine's") << QByteArray("4242\ndaygild\nelsewhere\n");
    }
    void a_lock_file_left_behind_is_taken_at_once() {
        QFETCH(QByteArray, text);
        write_settings(lock_file(), text);
        Child &first = start_widget(appdata->path());
        const QString window = window_of(first);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QFile lock(lock_file());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll().trimmed(), QByteArray::number(first.process().processId()));
        start_again_and_expect_front(window);
    }

    // The place of the lock, from a mount namespace of the widget's own in which the system's
    // session folders (/run/user) and the widget's own folder in /tmp are laid out as a row says.
    // The first start has a session's XDG_RUNTIME_DIR when there is a session folder, the second
    // none and another TMPDIR, or the session folder made in between (as for a first start from
    // cron, su or a container before the user's first session) and a session's XDG_RUNTIME_DIR.
    // The rows of a user of their own run both starts as a user made for the test.
    void the_lock_lies_in_a_folder_of_the_users_own_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("session_made_between");
        QTest::addColumn<bool>("own_user");
        QTest::addColumn<int>("expected");
        for (const bool own_user : {false, true}) {
            const char *const who = own_user ? "a user of their own" : "the superuser";
            QTest::addRow("%s: the session folder there", who)
                << int(PRIVATE) << int(PRIVATE) << false << own_user << int(IN_OWN);
            QTest::addRow("%s: no session folder", who)
                << int(NONE) << int(PRIVATE) << false << own_user << int(IN_OWN);
            QTest::addRow("%s: the session folder made between the starts", who)
                << int(NONE) << int(PRIVATE) << true << own_user << int(IN_OWN);
        }
        QTest::newRow("the session folder another user's")
            << int(OTHERS) << int(PRIVATE) << false << false << int(IN_OWN);
        QTest::newRow("the own folder open to others: closed")
            << int(NONE) << int(READABLE) << false << false << int(IN_OWN);
        QTest::newRow("the own folder another user's: said once")
            << int(NONE) << int(OTHERS) << false << false << int(NOWHERE);
    }
    void the_lock_lies_in_a_folder_of_the_users_own() {
        QFETCH(int, session);
        QFETCH(int, own);
        QFETCH(bool, session_made_between);
        QFETCH(bool, own_user);
        QFETCH(int, expected);
        if (geteuid() != 0) {
            QSKIP(
                "a private mount namespace needs root; tst_runtime_folder_posix shows the "
                "places without one");
        }
        if (QProcess::execute("unshare", {"-m", "true"}) != 0 || !QFileInfo("/run/user").isDir()) {
            QSKIP("unshare -m is not allowed here, or the system has no /run/user");
        }
        // Removed in cleanup(), once its widgets are gone.
        test_user = std::make_unique<TestUser>(own_user);
        QVERIFY2(!own_user || test_user->made(), "useradd could not make a user for the test");
        const uid_t user_id = own_user ? test_user->id() : geteuid();
        const QString uid = QString::number(user_id);
        const QTemporaryDir place;
        const QString sessions = place.filePath("sessions");
        const QString own_folder = place.filePath("own");
        const QString own_mount = "/tmp/daygild-" + uid;
        QVERIFY(QDir().mkpath(sessions) && QDir().mkpath(own_folder));
        const auto lay_out = [user_id](const QString &folder, int kind) {
            const QByteArray name = QFile::encodeName(folder);
            const uid_t owner = kind == OTHERS ? ANOTHER_USER : user_id;
            return (mkdir(name, 0700) == 0 || errno == EEXIST) &&
                   chmod(name, kind == READABLE ? 0755 : 0700) == 0 &&
                   chown(name, owner, owner) == 0;
        };
        QVERIFY(chmod(QFile::encodeName(sessions), 0755) == 0);
        QVERIFY(session == NONE || lay_out(sessions + '/' + uid, session));
        QVERIFY(lay_out(own_folder, own));
        // The mount point: the folder the widget would make there itself.
        const bool own_mount_was_there = QFileInfo::exists(own_mount);
        QVERIFY(lay_out(own_mount, PRIVATE));
        const auto remove_own_mount = qScopeGuard([&] {
            if (!own_mount_was_there) {
                rmdir(QFile::encodeName(own_mount));
            }
        });
        QStringList as_user;
        QStringList environment{session == NONE ? "-XDG_RUNTIME_DIR"
                                                : "XDG_RUNTIME_DIR=/run/user/" + uid};
        if (own_user) {
            as_user = QStringList{"setpriv", "--reuid=" + uid, "--regid=" + uid, "--clear-groups"};
            QVERIFY(chown(QFile::encodeName(appdata->path()), user_id, user_id) == 0);
            environment << "HOME=" + appdata->path();
        }
        const QStringList in_namespace =
            QStringList{"unshare",
                        "-m",
                        "--propagation",
                        "private",
                        "sh",
                        "-c",
                        "mount --bind \"$0\" /run/user && mount --bind \"$1\" \"$2\" && "
                        "shift 2 && exec \"$@\"",
                        sessions,
                        own_folder,
                        own_mount} +
            as_user + QStringList{DAYGILD_EXE};

        Child &first = start_widget(appdata->path(), environment, {}, in_namespace);
        const QString window = window_of(first);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        const QString lock_name = QFileInfo(lock_file()).fileName();
        const QString folder = expected == IN_OWN ? own_folder : QString();
        // Said before the window is made, but read from the pipe when events run.
        wait_until([&] { return folder.isEmpty() == first.standard_error().contains('\n'); },
                   folder.isEmpty() ? WAIT_MS : 0);
        const QStringList said_lines = QString::fromLocal8Bit(first.standard_error())
                                           .split('\n')
                                           .filter(QRegularExpression("^daygild: "));
        if (folder.isEmpty()) {
            QCOMPARE(said_lines.size(), 1);
            QVERIFY2(said_lines[0].contains(own_mount), qPrintable(said_lines[0]));
            QCOMPARE(QDir(own_folder).entryList(QDir::Files), QStringList());
            return;
        }
        QVERIFY2(said_lines.isEmpty(), qPrintable(said()));
        QVERIFY2(QFileInfo::exists(folder + '/' + lock_name), qPrintable(said()));
        struct stat status {};
        QCOMPARE(lstat(QFile::encodeName(folder), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0700u);
        QStringList later_environment{"-XDG_RUNTIME_DIR", "TMPDIR=" + place.path()};
        if (session_made_between) {
            QVERIFY(lay_out(sessions + '/' + uid, PRIVATE));
            later_environment = QStringList{"XDG_RUNTIME_DIR=/run/user/" + uid};
        }
        if (own_user) {
            later_environment << "HOME=" + appdata->path();
        }
        start_again_and_expect_front(
            first, window, appdata->path(), later_environment,
            QStringList{"nsenter", "-t", QString::number(first.process().processId()), "-m"} +
                as_user + QStringList{DAYGILD_EXE});
        // Nothing of the lock's in the session folder, however it came.
        QVERIFY((session == NONE && !session_made_between) || QDir(sessions + '/' + uid).isEmpty());
    }

    void an_end_signal_saves_the_current_settings_and_exits_cleanly_data() {
        QTest::addColumn<int>("signal_number");
        QTest::newRow("SIGTERM: logout, systemctl --user stop, kill") << SIGTERM;
        QTest::newRow("SIGINT: Ctrl+C in the terminal it was started from") << SIGINT;
        QTest::newRow("SIGHUP: that terminal closed") << SIGHUP;
    }
    void an_end_signal_saves_the_current_settings_and_exits_cleanly() {
        QFETCH(int, signal_number);
        Child &widget = start_widget(appdata->path());
        const QString window = window_of(widget);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        unpin_and_take_the_file_away(window);

        QCOMPARE(::kill(static_cast<pid_t>(widget.process().processId()), signal_number), 0);
        QVERIFY2(widget.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(widget.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget.process().exitCode(), 0);
        QCOMPARE(saved(), settings_text(false));
        QCOMPARE(runtime_files_of(appdata->filePath("Goldmere")), QStringList());
    }

    void a_window_destroyed_from_outside_saves_and_ends_the_program() {
        Child &widget = start_widget(appdata->path());
        const QString window = window_of(widget);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        unpin_and_take_the_file_away(window);

        // Destroys the window and leaves the program to itself.
        xdotool({"windowclose", window});
        QVERIFY2(widget.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(widget.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget.process().exitCode(), 0);
        QCOMPARE(saved(), settings_text(false));
        QCOMPARE(runtime_files_of(appdata->filePath("Goldmere")), QStringList());
        // The settings folder is free again.
        QVERIFY2(!window_of(start_widget(appdata->path())).isEmpty(), qPrintable(said()));
    }

    // A first copy that hangs gives way after four seconds to a second one, so that two widgets
    // share the file for a while; the one closed last does not undo the other's edit.
    void a_widget_that_hung_keeps_the_edit_of_the_one_started_meanwhile() {
        Child &hung = start_widget(appdata->path());
        QVERIFY2(!window_of(hung).isEmpty(), qPrintable(said()));
        QCOMPARE(::kill(static_cast<pid_t>(hung.process().processId()), SIGSTOP), 0);
        Child &second = start_widget(appdata->path());
        const QString window = window_of(second);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));

        // Typed into the workdays field of the settings page, as the user would.
        QVERIFY2(into_the_workdays_field(window), qPrintable(said()));
        xdotool({"key", "End", "5", "Escape"});
        QVERIFY2(wait_until([&] { return saved() == settings_text(true, "21.755"); }),
                 qPrintable(said()));
        QCOMPARE(::kill(static_cast<pid_t>(second.process().processId()), SIGTERM), 0);
        QVERIFY2(second.process().waitForFinished(WAIT_MS), qPrintable(said()));

        // Awake again, the first one ends as the user closes it, or as it hands over: saving.
        QCOMPARE(::kill(static_cast<pid_t>(hung.process().processId()), SIGCONT), 0);
        ::kill(static_cast<pid_t>(hung.process().processId()), SIGTERM);
        QVERIFY2(hung.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(saved(), settings_text(true, "21.755"));
    }

    void a_key_typed_while_a_lock_is_held_elsewhere_is_saved_at_the_end_data() {
        QTest::addColumn<bool>("whole_folder");
        QTest::newRow("a backup script's flock on the settings folder") << true;
        QTest::newRow("a stopped copy's save lock") << false;
    }

    // Another program holds a lock while the user types: the debounced save of the first key
    // does not freeze the window, so the next key is taken at once and the end signal that
    // follows it saves it.
    void a_key_typed_while_a_lock_is_held_elsewhere_is_saved_at_the_end() {
        QFETCH(bool, whole_folder);
        const QString folder = appdata->filePath("Goldmere");
        QVERIFY(QDir().mkpath(folder));
        const QString locked = whole_folder ? folder : save_lock_file(folder);
        QProcess holder;
        holder.start("flock", {locked, "sleep", "600"});
        QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
        // flock(1) leaves the file it made; the program's own holders remove theirs.
        const auto cleanup = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
            if (!whole_folder) {
                QFile::remove(locked);
            }
        });
        QVERIFY2(wait_until([&] {
                     return QProcess::execute("flock", {"-n", "-E", "75", locked, "true"}) == 75;
                 }),
                 qPrintable(QString::fromLocal8Bit(holder.readAllStandardError())));

        Child &widget = start_widget(appdata->path());
        const QString window = window_of(widget);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QVERIFY2(into_the_workdays_field(window), qPrintable(said()));
        xdotool({"key", "End", "5"});
        // Past the debounce: the save of the first key has met the lock.
        QTest::qWait(700);
        xdotool({"key", "6"});
        QElapsedTimer closing;
        closing.start();
        QCOMPARE(::kill(static_cast<pid_t>(widget.process().processId()), SIGTERM), 0);
        QVERIFY2(widget.process().waitForFinished(WAIT_MS), qPrintable(said()));
        qInfo("ended %lld ms after the signal", closing.elapsed());
        QCOMPARE(widget.process().exitCode(), 0);
        QCOMPARE(saved(), settings_text(true, "21.7556"));
    }

    // Stopped 50 ms after a key, with its save not made yet; the widget started meanwhile saves
    // a later edit of the same field. Awake again, the first one hands over and closes, saving:
    // the later edit stays, in the file and in the widget that runs on.
    void
    a_widget_stopped_with_an_edit_not_saved_keeps_the_later_edit_of_the_one_started_meanwhile() {
        const auto type_into_workdays = [&](const QString &window, const QString &key) {
            QVERIFY2(into_the_workdays_field(window), qPrintable(said()));
            xdotool({"key", "End", key});
        };
        Child &stopped = start_widget(appdata->path());
        const QString first_window = window_of(stopped);
        QVERIFY2(!first_window.isEmpty(), qPrintable(said()));
        type_into_workdays(first_window, "1");
        QTest::qWait(50);
        QCOMPARE(::kill(static_cast<pid_t>(stopped.process().processId()), SIGSTOP), 0);
        QVERIFY(!QFile::exists(settings_file()));

        Child &second = start_widget(appdata->path());
        const QString window = window_of(second);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        type_into_workdays(window, "2");
        QVERIFY2(wait_until([&] { return saved() == settings_text(true, "21.752"); }),
                 qPrintable(said()));

        QCOMPARE(::kill(static_cast<pid_t>(stopped.process().processId()), SIGCONT), 0);
        QVERIFY2(stopped.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(saved(), settings_text(true, "21.752"));
        // The one that runs on shows it too: its own save at the end writes it again.
        QCOMPARE(::kill(static_cast<pid_t>(second.process().processId()), SIGTERM), 0);
        QVERIFY2(second.process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(saved(), settings_text(true, "21.752"));
    }

    // A dotfile manager linked the settings folder into a repository not checked out yet.
    void a_linked_settings_folder_gets_the_file() {
        QVERIFY(
            QFile::link(appdata->filePath("dotfiles/Goldmere"), QFileInfo(settings_file()).path()));
        const QString window = window_of(start_widget(appdata->path()));
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] {
                     return read_file(appdata->filePath("dotfiles/Goldmere/settings.json")) ==
                            settings_text(false);
                 }),
                 qPrintable(said()));
        QVERIFY(QFileInfo(QFileInfo(settings_file()).path()).isSymLink());
    }

    // Each failed save says so on standard error: one line with the place and the reason, once
    // for the same failure however often the saves retry, and the next change tries again.
    void a_failed_save_says_so_once() {
        Child &widget = start_widget(appdata->path());
        const QString window = window_of(widget);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));

        // Three saves into a folder that stands where the file was.
        QVERIFY(QFile::remove(settings_file()));
        QVERIFY(QDir().mkdir(settings_file()));
        for (int save = 0; save < 3; ++save) {
            click(window, PIN_BUTTON);
            QTest::qWait(700);
        }
        QVERIFY2(wait_until([&] { return !save_messages(widget).isEmpty(); }), qPrintable(said()));
        QCOMPARE(save_messages(widget), QByteArrayList{"daygild: the settings were not saved: " +
                                                       QFile::encodeName(settings_file()) +
                                                       ": not a regular file, left as it is"});

        // Another failure: a plain file where the settings folder was.
        QVERIFY(QDir(QFileInfo(settings_file()).path()).removeRecursively());
        write_settings(QFileInfo(settings_file()).path(), "notes");
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return save_messages(widget).size() == 2; }), qPrintable(said()));
        QCOMPARE(save_messages(widget).last(),
                 "daygild: the settings were not saved: " +
                     QFile::encodeName(QFileInfo(settings_file()).path()) + ": not a folder");

        // Cleared, the next change saves; nothing more is said.
        QVERIFY(QFile::remove(QFileInfo(settings_file()).path()));
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(true); }), qPrintable(said()));
        QCOMPARE(save_messages(widget).size(), 2);
        QVERIFY(widget.running());
    }

    void a_hang_up_ignored_at_start_stays_ignored() {
        // As under nohup: the widget outlives the terminal it was started from.
        Child &widget = start_widget(appdata->path(), {}, [] { std::signal(SIGHUP, SIG_IGN); });
        const QString window = window_of(widget);
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QCOMPARE(::kill(static_cast<pid_t>(widget.process().processId()), SIGHUP), 0);
        // Had the hang-up closed it, the close would have saved it pinned and it would be gone
        // before the click came.
        click(window, PIN_BUTTON);
        QVERIFY2(wait_until([&] { return saved() == settings_text(false); }), qPrintable(said()));
        QVERIFY(widget.running());
    }
};

QTEST_GUILESS_MAIN(TestProcessLifecycle)
#include "tst_process_lifecycle.moc"
