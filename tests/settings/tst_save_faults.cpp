// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Real saves whose POSIX calls fail, through libfiu's preloaded wrappers: one call at a time at
// every position with each of four errors, and many calls at random. After each faulted save
// the settings file holds the old text or the new one, whole; the saving process is still
// running; and its next save, with the faults gone, goes through.
//
// The helper that saves runs as the saving user of saving_user.h, so that a folder it may not
// write to stops it even when the test runs as root.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include <sys/prctl.h>

#include "save_checks.h"
#include "saved_texts.h"
#include "saving_user.h"

namespace {

// Generous, for a loaded machine and a sanitizer build; a healthy run needs a fraction of it.
constexpr int PROCESS_WAIT_MS = 30000;

const QStringList ERRORS = {"ENOSPC", "EIO", "EDQUOT", "EACCES"};

// Random runs: how many (tools/robustness.sh asks for more), and each call's chance to fail.
constexpr int RANDOM_RUNS = 200;
constexpr int RANDOM_FAULT_PERCENT = 30;

enum class Start {
    NO_FILE,
    OLD_FILE,
    LOCKED_FOLDER,  // an old file that the helper may write, in a folder that it may not
};

struct Run {
    QString problem;  // empty when every check held
    bool saved = false;
    bool new_text_after_failure = false;
    int stray_files = 0;
    QString calls;  // the wrapped calls of the faulted save, failed ones marked "!ERROR"
};

QString describe(QProcess &helper) {
    return QStringLiteral("; exit %1 (%2), stdout: %3, stderr: %4")
        .arg(helper.exitCode())
        .arg(helper.exitStatus() == QProcess::NormalExit ? "normal" : "crash")
        .arg(QString::fromLocal8Bit(helper.readAllStandardOutput()))
        .arg(QString::fromLocal8Bit(helper.readAllStandardError()));
}

bool wait_for_line(QProcess &helper) {
    const QDeadlineTimer deadline(PROCESS_WAIT_MS);
    while (!helper.canReadLine()) {
        if (deadline.hasExpired() || !helper.waitForReadyRead(deadline.remainingTime())) {
            return false;
        }
    }
    return true;
}

// libfiu's open wrapper passes no mode for an O_TMPFILE open, so a file that a save creates
// under it has no permission bits. Root reads it anyway; for any other user, restore them.
void undo_wrapper_mode(const QString &path) {
    if (QFile::exists(path)) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// One faulted save in a fresh helper, as `arguments` say, then the check of the file, then the
// helper's next save without faults.
Run run_faulted_save(Start start, const QStringList &arguments) {
    Run run;
    QTemporaryDir root;
    if (!root.isValid()) {
        run.problem = QStringLiteral("no temporary folder");
        return run;
    }
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const bool old_file = start != Start::NO_FILE;
    if (old_file && !save_folders_and_file(locations, previous_settings())) {
        run.problem = QStringLiteral("could not write the old file");
        return run;
    }
    const QByteArray before = old_file ? file_text(previous_settings()) : QByteArray();

    const bool locked = start == Start::LOCKED_FOLDER;
    const SavingUser user = SavingUser::for_saving();
    const SavingUser test_user = SavingUser::the_tests_own();
    QString helper_path = QStringLiteral(FAULT_SAVE_HELPER_PATH);
    if (locked) {
        // "nobody" may not reach the build tree, but may run a copy beside the settings.
        const QString copy = root.filePath(QStringLiteral("fault_save_helper"));
        if (!user.own(locations.CONFIG_FILE, 0644) || !test_user.own(root.path(), 0755) ||
            !test_user.own(locations.CONFIG_DIR, 0555) || !QFile::copy(helper_path, copy)) {
            run.problem = QStringLiteral("could not lock the folder");
            return run;
        }
        helper_path = copy;
    }
    // Lets QTemporaryDir clean up.
    const auto unlock = qScopeGuard([&] {
        if (locked) {
            test_user.own(locations.CONFIG_DIR, 0755);
        }
    });

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIU_POSIX_PRELOAD));
    helper.setProcessEnvironment(environment);
    helper.setChildProcessModifier([locked, user] {
        if (locked && !user.become()) {
            ::_exit(2);
        }
        // After become(): a change of user clears the parent-death signal.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    helper.start(helper_path, QStringList{root.path()} + arguments);

    if (!wait_for_line(helper)) {
        helper.kill();
        helper.waitForFinished(PROCESS_WAIT_MS);
        run.problem = QStringLiteral("no word after the faulted save") + describe(helper);
        return run;
    }
    const QString line = QString::fromLocal8Bit(helper.readLine()).trimmed();
    run.saved = line.startsWith(QStringLiteral("saved"));
    run.calls = line.section(' ', 1);
    if (helper.state() != QProcess::Running) {
        helper.waitForFinished(PROCESS_WAIT_MS);
        run.problem = QStringLiteral("the process ended after the faulted save") + describe(helper);
        return run;
    }

    undo_wrapper_mode(locations.CONFIG_FILE);
    const QByteArray after = read_file(locations.CONFIG_FILE);
    const bool whole = after == file_text(small_settings()) ||
                       (after == before && QFile::exists(locations.CONFIG_FILE) == old_file);
    if (!whole || (run.saved && after != file_text(small_settings()))) {
        run.problem = QStringLiteral("a %1 save left %2 bytes: %3")
                          .arg(run.saved ? "reported" : "failed")
                          .arg(after.size())
                          .arg(QString::fromUtf8(after.left(80)));
    }
    // Success means the disk took the whole text: never after a refused write or sync.
    if (run.saved && (run.calls.contains(QStringLiteral("posix/io/rw/write!")) ||
                      run.calls.contains(QStringLiteral("posix/io/sync/fsync!")))) {
        run.problem += QStringLiteral(" reported saved after a refused write or sync");
    }
    run.new_text_after_failure = !run.saved && after == file_text(small_settings());
    run.stray_files = static_cast<int>(stray_files(locations).size());

    helper.write("\n");
    helper.closeWriteChannel();
    if (!helper.waitForFinished(PROCESS_WAIT_MS) || helper.exitStatus() != QProcess::NormalExit ||
        helper.exitCode() != 0 || helper.readAllStandardOutput().trimmed() != "saved") {
        helper.kill();
        helper.waitForFinished(PROCESS_WAIT_MS);
        run.problem += QStringLiteral(" the next save did not go through") + describe(helper);
        return run;
    }
    undo_wrapper_mode(locations.CONFIG_FILE);
    if (read_file(locations.CONFIG_FILE) != file_text(next_settings())) {
        run.problem += QStringLiteral(" the next save reported success but left another text");
    }
    return run;
}

// Totals over many runs, printed at the end of each test.
struct Tally {
    int runs = 0;
    int failed = 0;
    int new_text_after_failure = 0;
    int with_strays = 0;

    void add(const Run &run) {
        ++runs;
        failed += run.saved ? 0 : 1;
        new_text_after_failure += run.new_text_after_failure ? 1 : 0;
        with_strays += run.stray_files > 0 ? 1 : 0;
    }
    void print(const char *what) const {
        qInfo(
            "%s: %d fault runs, %d saves failed and %d went through; %d failed saves had "
            "already put the new file in place; %d runs left a temporary file",
            what, runs, failed, runs - failed, new_text_after_failure, with_strays);
    }
};

}  // namespace

Q_DECLARE_METATYPE(Start)

class TestSaveFaults : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void every_call_data();
    void every_call();
    void random_faults();
};

void TestSaveFaults::initTestCase() {
    QVERIFY2(QFile::exists(QStringLiteral(FIU_POSIX_PRELOAD)), FIU_POSIX_PRELOAD);
}

void TestSaveFaults::every_call_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<QStringList>("expected_calls");  // at least these, in this order
    QTest::newRow("first save") << Start::NO_FILE
                                << QStringList{"posix/io/oc/open", "posix/io/rw/write",
                                               "posix/io/sync/fsync"};
    QTest::newRow("replacing a file") << Start::OLD_FILE
                                      << QStringList{"posix/io/oc/open", "posix/io/rw/write",
                                                     "posix/io/sync/fsync", "posix/io/dir/rename"};
    // The temporary file is refused, then the file is rewritten in place.
    QTest::newRow("in a folder the saver may not write to")
        << Start::LOCKED_FOLDER
        << QStringList{"posix/io/oc/open", "posix/io/oc/open", "posix/io/rw/write",
                       "posix/io/rw/ftruncate", "posix/io/sync/fsync"};
}

void TestSaveFaults::every_call() {
    QFETCH(Start, start);
    QFETCH(QStringList, expected_calls);

    // A save without faults names the wrapped calls it makes; without them the runs below
    // would prove nothing.
    const Run plain = run_faulted_save(start, {QStringLiteral("count")});
    QVERIFY2(plain.problem.isEmpty(), qPrintable(plain.problem));
    QVERIFY(plain.saved);
    const QStringList calls = plain.calls.split(' ', Qt::SkipEmptyParts);
    qsizetype next = 0;
    for (const QString &call : calls) {
        next += next < expected_calls.size() && call == expected_calls[next] ? 1 : 0;
    }
    QVERIFY2(next == expected_calls.size(), qPrintable(plain.calls));

    Tally tally;
    for (int position = 1; position <= calls.size(); ++position) {
        for (const QString &error : ERRORS) {
            const Run run =
                run_faulted_save(start, {QStringLiteral("nth"), QString::number(position), error});
            const QString where = QStringLiteral("%1 fails with %2: %3 [%4]")
                                      .arg(calls[position - 1], error, run.problem, run.calls);
            QVERIFY2(run.problem.isEmpty(), qPrintable(where));
            QVERIFY2(run.calls.contains('!'), qPrintable(where));
            // One failed call is cleaned up after: nothing is left beside the settings.
            QVERIFY2(run.stray_files == 0, qPrintable(where));
            tally.add(run);
        }
    }
    qInfo("calls of the save: %s", qPrintable(plain.calls));
    tally.print(QTest::currentDataTag());
}

void TestSaveFaults::random_faults() {
    const int runs = qEnvironmentVariableIsSet("DAYGILD_FAULT_RUNS")
                         ? qEnvironmentVariableIntValue("DAYGILD_FAULT_RUNS")
                         : RANDOM_RUNS;
    const quint32 seed = qEnvironmentVariableIsSet("DAYGILD_FAULT_SEED")
                             ? quint32(qEnvironmentVariableIntValue("DAYGILD_FAULT_SEED"))
                             : QRandomGenerator::global()->bounded(1u << 30);
    qInfo("seed %u (DAYGILD_FAULT_SEED=%u repeats these runs)", seed, seed);
    // Not in a folder the saver may not write to: a rewrite in place is not atomic, and a second
    // fault while the old text is put back can leave a mix of both.
    Tally tally;
    for (int i = 0; i < runs; ++i) {
        const Start start = i % 2 == 0 ? Start::OLD_FILE : Start::NO_FILE;
        const Run run =
            run_faulted_save(start, {QStringLiteral("random"), QString::number(seed + i),
                                     QString::number(RANDOM_FAULT_PERCENT)});
        QVERIFY2(run.problem.isEmpty(),
                 qPrintable(QStringLiteral("run %1 (%2): %3 [%4]")
                                .arg(i)
                                .arg(start == Start::OLD_FILE ? "replacing" : "first save")
                                .arg(run.problem, run.calls)));
        tally.add(run);
    }
    tally.print("random faults");
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_save_faults.moc"
