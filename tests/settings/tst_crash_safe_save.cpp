// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A save cut short at any moment leaves the settings file whole: killed with SIGKILL in the
// middle of a burst of saves, stopped by a file-size limit part way through the file, or
// refused by a full disk.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "save_checks.h"
#include "saved_texts.h"
#include "settings/config_loader.h"

namespace {

// Generous, for a loaded machine and a sanitizer build; a healthy run needs a fraction of it.
constexpr int PROCESS_WAIT_MS = 30000;

// The kill test's number of kills, spread over its rows; tools/robustness.sh asks for more.
int kills_per_row() {
    const int total = qEnvironmentVariableIntValue("DAYGILD_SAVE_KILLS");
    return total > 0 ? (total + 2) / 3 : 10;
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

// A tmpfs of 16 pages and 16 inodes mounted over a folder, and unmounted at the end. Mounting
// needs root (CAP_SYS_ADMIN); mounted() says whether it worked.
class SmallDisk {
  public:
    explicit SmallDisk(const QString &folder) : _folder(QFile::encodeName(folder)) {
        _mounted = ::mount("daygild-test", _folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,nr_inodes=16,mode=0755") == 0;
        _error = errno;
    }
    ~SmallDisk() {
        if (_mounted) {
            ::umount2(_folder.constData(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return _mounted; }
    const char *error() const { return std::strerror(_error); }

  private:
    QByteArray _folder;
    bool _mounted = false;
    int _error = 0;
};

// Bounds for the fill loops below, far above what the small disk holds.
constexpr int MOST_FILLER_WRITES = 10000;
constexpr int MOST_FILLER_FILES = 1000;

// Writes zeros into the file until the disk has no free block; true when the disk said so.
bool fill_blocks(const QString &path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray zeros(4096, '\0');
    for (int i = 0; i < MOST_FILLER_WRITES; ++i) {
        if (filler.write(zeros) <= 0) {
            return filler.error() == QFileDevice::ResourceError;
        }
    }
    return false;
}

// Creates empty files beside the path until the disk has no free inode; true when it did.
bool fill_inodes(const QString &path) {
    for (int i = 0; i < MOST_FILLER_FILES; ++i) {
        QFile filler(path + QString::number(i));
        if (!filler.open(QIODevice::WriteOnly)) {
            return filler.error() == QFileDevice::OpenError && errno == ENOSPC;
        }
    }
    return false;
}

}  // namespace

class TestCrashSafeSave : public QObject {
    Q_OBJECT

  private slots:
    void killed_while_saving_data();
    void killed_while_saving();
    void file_size_limit_data();
    void file_size_limit();
    void full_disk_data();
    void full_disk();
};

void TestCrashSafeSave::killed_while_saving_data() {
    QTest::addColumn<int>("kills");
    QTest::addColumn<int>("earliest_ms");  // after the first save is on disk
    QTest::addColumn<int>("latest_ms");
    const int kills = kills_per_row();
    QTest::newRow("within the first saves") << kills << 0 << 5;
    QTest::newRow("a few saves in") << kills << 5 << 40;
    QTest::newRow("deep in the burst") << kills << 40 << 150;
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
    QTest::addColumn<int>("limit");  // bytes a file may grow to
    QTest::addColumn<bool>("ignore_signal");
    QTest::newRow("no byte, SIGXFSZ ignored as the widget does") << 0 << true;
    QTest::newRow("one byte") << 1 << true;
    QTest::newRow("part of the file") << 100 << true;
    QTest::newRow("all but the last byte") << 145 << true;
    QTest::newRow("part of the file, SIGXFSZ at its default") << 100 << false;
}

// A limit below the size of a real settings file: Qt's write buffer holds the whole text, so a
// write that the kernel refuses shows only when the buffer is flushed.
void TestCrashSafeSave::file_size_limit() {
    QFETCH(int, limit);
    QFETCH(bool, ignore_signal);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    QVERIFY(save_folders_and_file(locations, previous_settings()));
    QCOMPARE(file_text(small_settings()).size(), 146);

    QProcess helper;
    start_helper(helper, {root.path(), "once", "small", "small"}, rlim_t(limit), ignore_signal);
    QVERIFY(helper.waitForFinished(PROCESS_WAIT_MS));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(previous_settings()));
    if (!ignore_signal) {
        // The kernel ends the process in the middle of the write; the old file still stands.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        return;
    }
    // Both saves fail, the process goes on, and nothing is left behind.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(output_lines(helper), (QByteArrayList{"failed", "failed"}));
    QCOMPARE(stray_files(locations), QStringList());
}

void TestCrashSafeSave::full_disk_data() {
    QTest::addColumn<bool>("no_free_block");  // else no free inode
    QTest::newRow("no free block") << true;
    QTest::newRow("no free inode") << false;
}

// A disk that is really full, not a limit of one process: the write or the creation of the
// temporary file fails with ENOSPC.
void TestCrashSafeSave::full_disk() {
    QFETCH(bool, no_free_block);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SmallDisk disk(root.path());
    if (!disk.mounted()) {
        QSKIP(qPrintable(QStringLiteral("a full disk needs a small tmpfs, and mounting one needs "
                                        "root: %1; the file-size-limit rows cover the write")
                             .arg(QString::fromLocal8Bit(disk.error()))));
    }
    const SettingsLocations locations = SettingsLocations::under(root.path());
    QVERIFY(save_folders_and_file(locations, previous_settings()));
    const QString filler = root.filePath(QStringLiteral("filler"));
    QVERIFY(no_free_block ? fill_blocks(filler) : fill_inodes(filler));

    QVERIFY(!save_folders_and_file(locations, small_settings()));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(previous_settings()));
    QCOMPARE(stray_files(locations), QStringList());

    // Once there is room again, the next save goes through.
    for (const QString &name : QDir(root.path()).entryList({"filler*"}, QDir::Files)) {
        QVERIFY(QFile::remove(root.filePath(name)));
    }
    QVERIFY(save_folders_and_file(locations, next_settings()));
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(next_settings()));
}

QTEST_GUILESS_MAIN(TestCrashSafeSave)
#include "tst_crash_safe_save.moc"
