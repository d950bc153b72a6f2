// A save cut short at any moment leaves the settings file whole: killed with SIGKILL in the
// middle of a burst of saves, or failing part way through a write at a file-size limit.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <optional>

#include <sys/prctl.h>
#include <sys/resource.h>

#include "config_loader.h"
#include "saved_texts.h"

namespace {

// Generous, for a loaded machine and a sanitizer build; a healthy run needs a fraction of it.
constexpr int PROCESS_WAIT_MS = 30000;

// Small enough to stop the large settings part way, large enough for the small ones.
constexpr rlim_t FILE_SIZE_LIMIT = 4096;

QByteArray file_text(const SavedSettings &settings) {
    const std::string text = settings_file_text(settings);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray read_file(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in the settings folder besides the settings file: left-over temporary files.
QStringList stray_files(const SettingsLocations &locations) {
    QStringList names =
        QDir(locations.CONFIG_DIR)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("settings.json"));
    return names;
}

// Starts the save helper; it dies with this test whatever happens to the test, and may run
// under a file-size limit with SIGXFSZ ignored or at its default.
void start_helper(QProcess &helper, const QStringList &arguments,
                  std::optional<rlim_t> file_size_limit = std::nullopt,
                  bool ignore_file_size_signal = true) {
    helper.setChildProcessModifier([file_size_limit, ignore_file_size_signal] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (file_size_limit) {
            const rlimit limit{*file_size_limit, *file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::signal(SIGXFSZ, ignore_file_size_signal ? SIG_IGN : SIG_DFL);
    });
    helper.start(QString::fromUtf8(SAVE_HELPER_PATH), arguments);
}

bool wait_for_line(QProcess &helper, const QByteArray &line) {
    const QDeadlineTimer deadline(PROCESS_WAIT_MS);
    while (!helper.canReadLine()) {
        if (deadline.hasExpired() || !helper.waitForReadyRead(deadline.remainingTime())) {
            return false;
        }
    }
    return helper.readLine().trimmed() == line;
}

QByteArrayList output_lines(QProcess &helper) {
    return helper.readAllStandardOutput().trimmed().split('\n');
}

}  // namespace

class TestCrashSafeSave : public QObject {
    Q_OBJECT

  private slots:
    void killed_while_saving_data();
    void killed_while_saving();
    void file_size_limit_data();
    void file_size_limit();
};

void TestCrashSafeSave::killed_while_saving_data() {
    QTest::addColumn<int>("kills");
    QTest::addColumn<int>("earliest_ms");  // after the first save is on disk
    QTest::addColumn<int>("latest_ms");
    QTest::newRow("within the first saves") << 10 << 0 << 5;
    QTest::newRow("a few saves in") << 10 << 5 << 40;
    QTest::newRow("deep in the burst") << 10 << 40 << 150;
}

void TestCrashSafeSave::killed_while_saving() {
    QFETCH(int, kills);
    QFETCH(int, earliest_ms);
    QFETCH(int, latest_ms);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const QByteArray small = file_text(small_settings());
    const QByteArray large = file_text(large_settings());
    int small_seen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess helper;
        start_helper(helper, {root.path(), QStringLiteral("loop")});
        QVERIFY(helper.waitForStarted(PROCESS_WAIT_MS));
        QVERIFY(wait_for_line(helper, "saving"));
        QThread::msleep(QRandomGenerator::global()->bounded(earliest_ms, latest_ms + 1));
        helper.kill();
        QVERIFY(helper.waitForFinished(PROCESS_WAIT_MS));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        // The first save was on disk before the kill, so the file is there: old or new, whole.
        const QByteArray bytes = read_file(locations.CONFIG_FILE);
        QVERIFY2(bytes == small || bytes == large,
                 qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
        const auto record = parse_settings_text(bytes.toStdString());
        QVERIFY(record);
        const SavedSettings expected = bytes == small ? small_settings() : large_settings();
        QCOMPARE(std::get<std::string>(record->monthly_salary), expected.monthly_salary);
        QCOMPARE(std::get<std::string>(record->workdays), expected.workdays);
        small_seen += bytes == small ? 1 : 0;
    }
    // A killed save cannot clean up after itself; where the file system has no anonymous
    // temporary files, its temporary file stays behind. Worth knowing, harmless to the settings.
    qInfo("%d kills left the small file, %d the large one; stray files: %lld", small_seen,
          kills - small_seen, static_cast<long long>(stray_files(locations).size()));
}

void TestCrashSafeSave::file_size_limit_data() {
    QTest::addColumn<bool>("ignore_signal");
    QTest::newRow("SIGXFSZ ignored, as the widget does") << true;
    QTest::newRow("SIGXFSZ at its default") << false;
}

void TestCrashSafeSave::file_size_limit() {
    QFETCH(bool, ignore_signal);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const SavedSettings previous{"8000", "20", "8:30", "17:30", 0, 0, true};
    QVERIFY(save_settings_file(locations, previous));
    QVERIFY(file_text(small_settings()).size() < qsizetype(FILE_SIZE_LIMIT));
    QVERIFY(file_text(large_settings()).size() > qsizetype(FILE_SIZE_LIMIT));

    QProcess helper;
    start_helper(helper, {root.path(), "once", "large"}, FILE_SIZE_LIMIT, ignore_signal);
    QVERIFY(helper.waitForFinished(PROCESS_WAIT_MS));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(previous));
    if (!ignore_signal) {
        // The kernel ends the process in the middle of the write; the old file still stands.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        return;
    }
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(output_lines(helper), QByteArrayList{"failed"});
    QCOMPARE(stray_files(locations), QStringList());

    // The same process lives on after the failed save, and its next save goes through.
    start_helper(helper, {root.path(), "once", "large", "small"}, FILE_SIZE_LIMIT);
    QVERIFY(helper.waitForFinished(PROCESS_WAIT_MS));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(output_lines(helper), (QByteArrayList{"failed", "saved"}));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(small_settings()));
    QCOMPARE(stray_files(locations), QStringList());
}

QTEST_GUILESS_MAIN(TestCrashSafeSave)
#include "tst_crash_safe_save.moc"
