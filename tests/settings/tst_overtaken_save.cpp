// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A copy that stalls or stops in the middle of its work, while the file changes under it: in a
// save held in fsync by a hung disk (strace holds it), or with an edit not saved yet when it was
// stopped (SIGSTOP). What changed meanwhile, by the copy that took over or by hand, is never
// replaced by what the stalled copy had not seen; where both changed a member, the later change
// stays.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include <sys/prctl.h>

#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "test_files.h"

namespace {

// Generous, for a loaded two-core machine and a cold first run.
constexpr int PROCESS_WAIT_MS = 30000;
// How long the stalled copy's fsync is held: well past a save of the copy that took over, which
// waits a second for the stalled one's lock.
constexpr int STALL_MS = 4000;

// A running copy in a process of its own (shared_copy_helper.cpp), killed with the test.
class CopyProcess {
  public:
    CopyProcess(const QString &root, int fsync_stall_ms) {
        QStringList arguments{root};
        QString program = QStringLiteral(SHARED_COPY_HELPER_PATH);
        if (fsync_stall_ms > 0) {
            arguments =
                QStringList{
                    "-f",
                    "-qq",
                    "-o",
                    "/dev/null",
                    "-e",
                    "trace=fsync",
                    "-e",
                    QStringLiteral("inject=fsync:delay_enter=%1:when=1").arg(qint64{fsync_stall_ms} * 1000),
                    program} +
                arguments;
            program = QStringLiteral("strace");
        }
        _process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        _process.start(program, arguments);
    }
    ~CopyProcess() {
        _process.kill();
        _process.waitForFinished(PROCESS_WAIT_MS);
    }
    CopyProcess(const CopyProcess &) = delete;
    CopyProcess &operator=(const CopyProcess &) = delete;

    // Written at once: the test waits without running events.
    void send(const QByteArray &line) {
        _process.write(line + '\n');
        _process.waitForBytesWritten(PROCESS_WAIT_MS);
    }
    // The copy's answer to what was sent, or an empty text when none came in time.
    QByteArray answer() {
        const QDeadlineTimer deadline(PROCESS_WAIT_MS);
        while (!_process.canReadLine()) {
            if (deadline.hasExpired() || !_process.waitForReadyRead(deadline.remainingTime())) {
                return {};
            }
        }
        return _process.readLine().trimmed();
    }
    QByteArray ask(const QByteArray &line) {
        send(line);
        return answer();
    }
    qint64 pid() const { return _process.processId(); }
    QString said() { return QString::fromLocal8Bit(_process.readAllStandardError()); }

  private:
    QProcess _process;
};

// The stalled copy's save is past its merge and held in fsync once its new file is there.
bool wait_for_new_file(const SettingsLocations &locations) {
    const QDeadlineTimer deadline(PROCESS_WAIT_MS);
    while (stray_files(locations).isEmpty()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qSleep(5);
    }
    return true;
}

SavedSettings with(const std::string &salary, const std::string &workdays) {
    SavedSettings settings = previous_settings();
    settings.monthly_salary = salary;
    settings.workdays = workdays;
    return settings;
}

}  // namespace

class TestOvertakenSave : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    SettingsLocations locations;

  private slots:
    void initTestCase() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty(),
                 "strace is needed (Debian: strace; tools/test.sh installs it)");
    }
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        locations = SettingsLocations::under(root->path());
        write_file(locations.CONFIG_FILE, file_text(previous_settings()));
    }

    // A hung disk holds the first copy's save after its merge; the copy that took over saves
    // its own edit of the same member meanwhile (waiting a second for the lock, then without
    // it). The hung save then finds another file than it merged, merges again, and the newer
    // edit stays.
    void a_save_held_in_fsync_keeps_the_edit_saved_meanwhile() {
        CopyProcess stalled(root->path(), STALL_MS);
        QCOMPARE(stalled.ask("edit monthly_salary 12000"), "edited");
        stalled.send("save");
        QVERIFY2(wait_for_new_file(locations), qPrintable(stalled.said()));

        RunningCopy newer(locations);
        newer.edit([](SavedSettings &s) { s.monthly_salary = "15000"; });
        QVERIFY(newer.save());
        QCOMPARE(read_file(locations.CONFIG_FILE), file_text(with("15000", "20")));
        // Still held: what follows is the stalled save's own end.
        QVERIFY(!stray_files(locations).isEmpty());

        QCOMPARE(stalled.answer(), "saved 15000 20");
        QCOMPARE(read_file(locations.CONFIG_FILE), file_text(with("15000", "20")));
        QCOMPARE(stray_files(locations), QStringList());
    }

    // The same hold, and a hand edit (or a sync tool) of the same member and another one while
    // it lasts: both are the file's in the end, as the hand edit came after the key.
    void a_hand_edit_during_a_held_save_stays() {
        CopyProcess stalled(root->path(), STALL_MS);
        QCOMPARE(stalled.ask("edit monthly_salary 12000"), "edited");
        QTest::qSleep(30);  // past the tick of the clock that stamps a file's change
        stalled.send("save");
        QVERIFY2(wait_for_new_file(locations), qPrintable(stalled.said()));
        const QByteArray hand_edit = file_text(with("13000", "23"));
        write_file(locations.CONFIG_FILE, hand_edit);

        QCOMPARE(stalled.answer(), "saved 13000 23");
        QCOMPARE(read_file(locations.CONFIG_FILE), hand_edit);
    }

    // Stopped with an edit not saved yet; the copy that took over saves an edit of the same
    // member; awake again, the stopped copy's save keeps that newer edit.
    void a_stopped_copy_with_an_older_edit_keeps_the_newer_one() {
        CopyProcess stopped(root->path(), 0);
        QCOMPARE(stopped.ask("edit monthly_salary 1111"), "edited");
        QCOMPARE(::kill(static_cast<pid_t>(stopped.pid()), SIGSTOP), 0);
        QTest::qSleep(30);  // past the tick of the clock that stamps a file's change
        RunningCopy newer(locations);
        newer.edit([](SavedSettings &s) { s.monthly_salary = "2222"; });
        QVERIFY(newer.save());
        QCOMPARE(::kill(static_cast<pid_t>(stopped.pid()), SIGCONT), 0);

        QCOMPARE(stopped.ask("save"), "saved 2222 20");
        QCOMPARE(read_file(locations.CONFIG_FILE), file_text(with("2222", "20")));
        // An edit the stopped copy makes after that is the newest, and is saved.
        QCOMPARE(stopped.ask("edit monthly_salary 3333"), "edited");
        QCOMPARE(stopped.ask("save"), "saved 3333 20");
        QCOMPARE(read_file(locations.CONFIG_FILE), file_text(with("3333", "20")));
    }
};

QTEST_GUILESS_MAIN(TestOvertakenSave)
#include "tst_overtaken_save.moc"
