// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// What a start clears from the runtime folder, one kind of file per row, in a runtime folder of
// the test's own: what killed copies left, and nothing that is held, waited for, of another name,
// a link, or another user's. The holders here are objects of this process: the system's locks
// keep two of them apart as they keep two programs apart.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/file_lock.h"
#include "platform/runtime_names.h"
#include "platform/stale_runtime_files.h"
#include "settings/save_lock.h"
#include "test_files.h"

namespace {

enum Holder { NOBODY, A_WIDGET, A_SAVE };
enum Asker { NONE, ENDED, RUNNING };

// A process that has ended: this test program, asked for its list of tests.
qint64 ended_process() {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {"-functions"});
    process.waitForStarted();
    const qint64 id = process.processId();
    process.waitForFinished();
    return id;
}

}  // namespace

class TestStaleRuntimeFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> runtime_dir;
    RuntimeFolder runtime() const { return {runtime_dir->path(), {}}; }
    // The runtime name of a settings folder that no widget runs for.
    QString name() const { return runtime_name(runtime_dir->filePath("Goldmere")); }

  private slots:
    void init() { runtime_dir = std::make_unique<QTemporaryDir>(); }

    void what_goes_and_what_stays_data() {
        QTest::addColumn<QString>("file");  // {name}: the runtime name; {ended}, {running}: askers
        QTest::addColumn<int>("holder");
        QTest::addColumn<int>("age_s");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a lock file nobody holds") << "{name}.lock" << int(NOBODY) << 0 << true;
        QTest::newRow("a lock file a widget holds") << "{name}.lock" << int(A_WIDGET) << 0 << false;
        QTest::newRow("a save lock nobody holds") << "{name}.save" << int(NOBODY) << 0 << true;
        QTest::newRow("a save lock a copy holds") << "{name}.save" << int(A_SAVE) << 0 << false;
        QTest::newRow("a request of an ended start, an hour old")
            << "{name}-{ended}-1.request" << int(NOBODY) << 3600 << true;
        QTest::newRow("a request of an ended start, two minutes old")
            << "{name}-{ended}-3.request" << int(NOBODY) << 120 << true;
        // A start in another process namespace looks ended from here; it never waits this long.
        QTest::newRow("a request of an ended start, just left")
            << "{name}-{ended}-1.request" << int(NOBODY) << 0 << false;
        QTest::newRow("a request of an ended start, half a minute old")
            << "{name}-{ended}-1.request" << int(NOBODY) << 30 << false;
        // Stopped while it waits, it takes its request for an answer once gone.
        QTest::newRow("a request of a waiting start, an hour old")
            << "{name}-{running}-1.request" << int(NOBODY) << 3600 << false;
        for (const char *other :
             {"{name}.lock.old", "{name}.txt", "{name}.LOCK", "{name}-1.request",
              "{name}-0{ended}-1.request", "{name}-{ended}-1.request.tmp", "notes.lock",
              "daygild-0123.lock", "daygild-0123456789ABCDEF.lock"}) {
            QTest::addRow("another name: %s", other) << other << int(NOBODY) << 3600 << false;
        }
    }
    void what_goes_and_what_stays() {
        QFETCH(QString, file);
        QFETCH(int, holder);
        QFETCH(int, age_s);
        QFETCH(bool, removed);
        file.replace("{name}", name())
            .replace("{ended}", QString::number(ended_process()))
            .replace("{running}", QString::number(QCoreApplication::applicationPid()));
        const QString path = runtime_dir->filePath(file);
        write_file(path, "4242\n");
        QFile aged(path);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age_s),
                                 QFileDevice::FileModificationTime));
        aged.close();
        std::optional<FileLock> widget;
        std::optional<SaveLock> save;
        if (holder == A_WIDGET) {
            widget.emplace(path);
            QCOMPARE(widget->acquire(), FileLock::State::held);
        } else if (holder == A_SAVE) {
            save.emplace(path, 0);
            QCOMPARE(save->state(), SaveLock::State::held);
        }

        remove_stale_runtime_files(runtime());
        QCOMPARE(QFileInfo::exists(path), !removed);
        if (widget) {
            QVERIFY(widget->holds_path());
        }
    }

    // Removed while a start had it open and was about to lock it: the start finds that the path
    // no longer names its file, lets it go and makes a new one.
    void a_start_that_meets_a_file_being_cleared_makes_it_again() {
        const QString path = runtime_dir->filePath(name() + ".lock");
        write_file(path, {});
        {
#ifdef _WIN32
            // As FileLock opens it: sharing its removal.
            const HANDLE opened_by_a_start = CreateFileW(
                QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                FILE_ATTRIBUTE_NORMAL, nullptr);
            QVERIFY(opened_by_a_start != INVALID_HANDLE_VALUE);
            const auto let_go = qScopeGuard([&] { CloseHandle(opened_by_a_start); });
#else
            QFile opened_by_a_start(path);
            QVERIFY(opened_by_a_start.open(QIODevice::ReadWrite));
#endif
            QVERIFY(FileLock::remove_if_free(path));
        }
        // Windows removes a file once its last holder lets go of it.
        QVERIFY(!QFileInfo::exists(path));
        FileLock lock(path);
        QCOMPARE(lock.acquire(), FileLock::State::held);
        QVERIFY(lock.holds_path());
    }

    void links_folders_and_other_users_files_stay_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"a link to a file", "a request that is a link", "a folder",
                                 "a lock file of another user's"}) {
            QTest::newRow(kind) << QString(kind);
        }
    }
    void links_folders_and_other_users_files_stay() {
        QFETCH(QString, kind);
#ifdef _WIN32
        QSKIP("links and other users' files in the runtime folder are the POSIX cases");
#else
        const QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        write_file(target, "kept\n");
        QString path = runtime_dir->filePath(name() + ".lock");
        if (kind == "a link to a file") {
            QVERIFY(QFile::link(target, path));
        } else if (kind == "a request that is a link") {
            path = runtime_dir->filePath(name() + request_suffix(ended_process(), 1));
            QVERIFY(QFile::link(target, path));
            QFile aged(target);
            QVERIFY(aged.open(QIODevice::ReadWrite));
            QVERIFY(aged.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        } else if (kind == "a folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            if (geteuid() != 0) {
                QSKIP("making a file of another user's needs root");
            }
            write_file(path, {});
            constexpr uid_t ANOTHER_USER = 65534;  // "nobody" on most systems
            QCOMPARE(chown(QFile::encodeName(path), ANOTHER_USER, ANOTHER_USER), 0);
        }
        remove_stale_runtime_files(runtime());
        QVERIFY(QFileInfo(path).isSymLink() || QFileInfo::exists(path));
        QCOMPARE(read_file(target), "kept\n");
#endif
    }

    void the_running_start_is_running() {
        QVERIFY(process_running(QCoreApplication::applicationPid()));
        const qint64 ended = ended_process();
        QVERIFY(ended > 0);
        QVERIFY(!process_running(ended));
    }
};

QTEST_GUILESS_MAIN(TestStaleRuntimeFiles)
#include "tst_stale_runtime_files.moc"
