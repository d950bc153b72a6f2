// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The guard that keeps one widget per settings folder, within one process: the lock and the
// request files behave the same between objects here as between programs, which the end-to-end
// suite shows with the real one. A running widget answers from a thread with an event loop of its
// own, as from a process of its own. One claimed on the test's thread runs no events while a
// later start waits, as a stopped or hung widget does, until the test lets events run again.
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/runtime_names.h"
#include "platform/single_instance.h"
#include "test_files.h"

namespace {

// Generous bounds for what the other threads do, on a loaded machine.
constexpr int WAIT_MS = 30000;

class RunningWidget {
  public:
    RunningWidget(const QString &settings_folder, const RuntimeFolder &runtime)
        : _thread(QThread::create([this, settings_folder, runtime] {
              SingleInstance instance(settings_folder, runtime);
              _start = instance.claim();
              QObject::connect(&instance, &SingleInstance::raise_requested, [this] { ++raises; });
              QObject::connect(&instance, &SingleInstance::superseded, [this] { ++supersessions; });
              _claimed.release();
              QEventLoop().exec();
          })) {
        _thread->start();
    }
    ~RunningWidget() {
        _thread->quit();
        _thread->wait();
    }

    // Waits for the claim, which may take as long as a start waits for an answer.
    SingleInstance::Start start() {
        if (!_has_claimed) {
            _claimed.acquire();
            _has_claimed = true;
        }
        return _start;
    }
    bool runs_on() { return start() == SingleInstance::Start::run && supersessions == 0; }

    std::atomic<int> raises = 0;
    std::atomic<int> supersessions = 0;

  private:
    SingleInstance::Start _start = SingleInstance::Start::step_aside;
    bool _has_claimed = false;
    QSemaphore _claimed;
    std::unique_ptr<QThread> _thread;
};

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<QTemporaryDir> runtime_dir;
    RuntimeFolder runtime() const { return {runtime_dir->path(), {}}; }
    QString folder() const { return root->filePath("Goldmere"); }
    QStringList runtime_files() const { return QDir(runtime_dir->path()).entryList(QDir::Files); }
    QString lock_file() const { return instance_lock_file(folder(), runtime()); }
    // Where a settings folder written in a table row lies: {root} stands for the test's folder.
    QString written(QString path) const { return path.replace("{root}", root->path()); }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        runtime_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { QDir::setCurrent(QCoreApplication::applicationDirPath()); }

    void each_later_start_steps_aside_and_asks_the_first_to_the_front_once() {
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(folder(), runtime());
            QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
            QTRY_COMPARE_WITH_TIMEOUT(first.raises.load(), start, WAIT_MS);
        }
        QCOMPARE(first.supersessions.load(), 0);
    }

    void the_guard_holds_outside_the_settings_folder() {
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        QVERIFY(!QFileInfo::exists(folder()));
        QCOMPARE(runtime_files(), QStringList{QFileInfo(lock_file()).fileName()});
        QVERIFY(QFileInfo(lock_file())
                    .fileName()
                    .contains(QRegularExpression("^daygild-[0-9a-f]{16}\\.lock$")));
        SingleInstance later(folder(), runtime());
        QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void one_settings_folder_however_written_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("with a trailing separator") << "{root}/Goldmere/" << true;
        QTest::newRow("through a dot folder") << "{root}/./Goldmere" << true;
        QTest::newRow("through its parent") << "{root}/Goldmere/../Goldmere" << true;
        QTest::newRow("relative to the working folder") << "Goldmere" << true;
        QTest::newRow("another folder") << "{root}/Coinhaven" << false;
#ifdef Q_OS_WIN
        // The file system ignores case, and APPDATA may come in any, the drive's letter too.
        QTest::newRow("in capitals") << "{ROOT}/Goldmere" << true;
        QTest::newRow("in small letters") << "{lower root}/Goldmere" << true;
#else
        QTest::newRow("through a link to the folder above") << "{root}/link/Goldmere" << true;
        QTest::newRow("in other capitals: another folder here") << "{ROOT}/Goldmere" << false;
#endif
    }
    void one_settings_folder_however_written() {
        QFETCH(QString, other);
        QFETCH(bool, same);
#ifndef Q_OS_WIN
        QVERIFY(QFile::link(root->path(), root->filePath("link")));
#endif
        QVERIFY(QDir::setCurrent(root->path()));
        other.replace("{ROOT}", root->path().toUpper())
            .replace("{lower root}", root->path().toLower());
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        SingleInstance later(written(other), runtime());
        QCOMPARE(later.claim(),
                 same ? SingleInstance::Start::step_aside : SingleInstance::Start::run);
    }

    // As a settings folder linked into a checkout of dotfiles that is still to come: the first
    // save makes the folder the link points to, and the folder is the same before and after.
    void a_linked_settings_folder_is_one_before_and_after_it_is_made() {
#ifdef Q_OS_WIN
        QSKIP("Windows links need rights that a user seldom has");
#endif
        const QString target = root->filePath("dotfiles/Goldmere");
        QVERIFY(QFile::link("dotfiles/Goldmere", folder()));
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        for (const bool made : {false, true}) {
            if (made) {
                QVERIFY(QDir().mkpath(target));
            }
            for (const QString &spelling : {folder(), target}) {
                SingleInstance later(spelling, runtime());
                QVERIFY2(later.claim() == SingleInstance::Start::step_aside,
                         qPrintable(spelling + (made ? " (made)" : " (not yet made)")));
            }
        }
    }

    void the_settings_folder_is_free_again_once_the_widget_is_gone() {
        {
            RunningWidget ended(folder(), runtime());
            QCOMPARE(ended.start(), SingleInstance::Start::run);
        }
        QVERIFY(runtime_files().isEmpty());
        SingleInstance next(folder(), runtime());
        QCOMPARE(next.claim(), SingleInstance::Start::run);
    }

    // The lock is the system's, not the file's: what a file left behind holds does not matter.
    void a_lock_file_left_behind_is_taken_at_once_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\xff\x01 not a lock \n\n", 16);
        // The lock file of an older version, left by a widget on a machine of another name
        // (a renamed one, or a shared home folder) and by a running program of the same name.
        QTest::newRow("another machine's") << QByteArray("4242\ndaygild\nelsewhere\n");
        QTest::newRow("a running program's")
            << QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                   QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8() +
                   '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    }
    void a_lock_file_left_behind_is_taken_at_once() {
        QFETCH(QByteArray, text);
        write_file(lock_file(), text);
        QElapsedTimer since_start;
        since_start.start();
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        QVERIFY2(since_start.elapsed() < SingleInstance::ANSWER_WAIT_MS,
                 qPrintable(QString::number(since_start.elapsed())));
        // And it holds the folder now.
        SingleInstance later(folder(), runtime());
        QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
        QTRY_COMPARE_WITH_TIMEOUT(first.raises.load(), 1, WAIT_MS);
    }

    // Something other than a file where the lock belongs, put there by hand, a script or an
    // older version: the guard holds all the same, and what a link leads to stays as it was.
    void what_stands_in_the_lock_place_does_not_turn_the_guard_off_data() {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"an empty folder", "a folder with a file", "a named pipe",
                                 "a link to a file", "a link to a folder", "a dangling link"}) {
            QTest::newRow(kind) << QString(kind);
        }
    }
    void what_stands_in_the_lock_place_does_not_turn_the_guard_off() {
        QFETCH(QString, kind);
#ifdef Q_OS_WIN
        QSKIP("pipes, links and folders at the lock's path are the POSIX lock's cases");
#else
        const QByteArray lock = QFile::encodeName(lock_file());
        const QString target = root->filePath("elsewhere");
        if (kind.contains("folder")) {
            QVERIFY(QDir().mkpath(kind.startsWith("a link") ? target : lock_file()));
        }
        if (kind == "a folder with a file") {
            write_file(lock_file() + "/notes.txt", "kept\n");
        } else if (kind == "a named pipe") {
            QCOMPARE(mkfifo(lock.constData(), 0600), 0);
        } else if (kind.startsWith("a link")) {
            if (kind == "a link to a file") {
                write_file(target, "kept\n");
            }
            QVERIFY(QFile::link(target, lock_file()));
        }
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        SingleInstance later(folder(), runtime());
        QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
        QTRY_COMPARE_WITH_TIMEOUT(first.raises.load(), 1, WAIT_MS);
        const QFileInfo held(lock_file());
        QVERIFY(held.isFile() && !held.isSymLink());
        if (kind == "a link to a file") {
            QCOMPARE(read_file(target), "kept\n");
        } else if (kind == "a link to a folder") {
            QVERIFY(QDir(target).isEmpty());
        } else if (kind == "a folder with a file") {
            const QStringList aside =
                QDir(runtime_dir->path()).entryList({"*.moved-aside-*"}, QDir::Dirs);
            QCOMPARE(aside.size(), 1);
            QCOMPARE(read_file(runtime_dir->filePath(aside.first() + "/notes.txt")), "kept\n");
        }
#endif
    }

    void a_request_left_by_an_ended_start_is_taken_by_the_next() {
        QString request = lock_file();
        request.replace(".lock", "-99999.request");
        write_file(request, {});
        RunningWidget next(folder(), runtime());
        QCOMPARE(next.start(), SingleInstance::Start::run);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(request), WAIT_MS);
        QVERIFY(next.raises <= 1);
    }

    void a_lock_file_removed_under_the_widget_is_made_again() {
        RunningWidget first(folder(), runtime());
        QCOMPARE(first.start(), SingleInstance::Start::run);
        QVERIFY(QFile::remove(lock_file()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock_file()), WAIT_MS);
        SingleInstance later(folder(), runtime());
        QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
        QTRY_COMPARE_WITH_TIMEOUT(first.raises.load(), 1, WAIT_MS);
        QCOMPARE(first.supersessions.load(), 0);
    }

    void a_widget_runs_unguarded_where_no_lock_can_be_made_data() {
        QTest::addColumn<bool>("in_the_way");
        QTest::newRow("no runtime folder") << false;
        QTest::newRow("a file where the runtime folder should be") << true;
    }
    void a_widget_runs_unguarded_where_no_lock_can_be_made() {
        QFETCH(bool, in_the_way);
        const QString file = root->filePath("a file");
        write_file(file, {});
        const RuntimeFolder none{in_the_way ? file : QString(), "no private folder here"};
        SingleInstance first(folder(), none);
        QCOMPARE(first.claim(), SingleInstance::Start::run);
        SingleInstance second(folder(), none);
        QCOMPARE(second.claim(), SingleInstance::Start::run);
    }

    // A stopped or hung widget holds the lock but never answers: the later start waits for it,
    // takes the folder over and runs. The first one, running again, hands over: it asks the
    // later one to the front and is told to close.
    void a_start_that_gets_no_answer_takes_the_folder_over() {
        auto stopped = std::make_unique<SingleInstance>(folder(), runtime());
        QSignalSpy stopped_raises(stopped.get(), &SingleInstance::raise_requested);
        QSignalSpy stopped_superseded(stopped.get(), &SingleInstance::superseded);
        QCOMPARE(stopped->claim(), SingleInstance::Start::run);

        QElapsedTimer since_start;
        since_start.start();
        RunningWidget later(folder(), runtime());
        QCOMPARE(later.start(), SingleInstance::Start::run);
        QVERIFY(since_start.elapsed() >= SingleInstance::ANSWER_WAIT_MS);
        // Its request was taken back, and nothing reached the stopped one while it was stopped.
        QCOMPARE(runtime_files().filter(".request").size(), 0);
        QCOMPARE(stopped_superseded.size(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(stopped_superseded.size(), 1, WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(later.raises.load(), 1, WAIT_MS);
        QCOMPARE(stopped_raises.size(), 0);

        // The folder is the later one's now, and stays its own when the first one ends.
        SingleInstance next(folder(), runtime());
        QCOMPARE(next.claim(), SingleInstance::Start::step_aside);
        QTRY_COMPARE_WITH_TIMEOUT(later.raises.load(), 2, WAIT_MS);
        stopped.reset();
        QVERIFY(QFile::exists(lock_file()));
        SingleInstance last(folder(), runtime());
        QCOMPARE(last.claim(), SingleInstance::Start::step_aside);
        QCOMPARE(stopped_superseded.size(), 1);
        QCOMPARE(later.supersessions.load(), 0);
    }

    // Each widget that did not answer was taken over in turn; as they run again, each hands
    // over to the last, which goes on alone.
    void widgets_taken_over_in_turn_hand_over_to_the_last() {
        SingleInstance first(folder(), runtime());
        QSignalSpy first_superseded(&first, &SingleInstance::superseded);
        QCOMPARE(first.claim(), SingleInstance::Start::run);
        SingleInstance second(folder(), runtime());
        QSignalSpy second_superseded(&second, &SingleInstance::superseded);
        QCOMPARE(second.claim(), SingleInstance::Start::run);
        RunningWidget third(folder(), runtime());
        QCOMPARE(third.start(), SingleInstance::Start::run);

        QTRY_COMPARE_WITH_TIMEOUT(first_superseded.size(), 1, WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(second_superseded.size(), 1, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(third.raises >= 1, WAIT_MS);
        QCOMPARE(third.supersessions.load(), 0);
        SingleInstance fourth(folder(), runtime());
        QCOMPARE(fourth.claim(), SingleInstance::Start::step_aside);
    }

    // Two starts while the first widget is stopped: the second takes the folder over; the third,
    // which asked the stopped one, is answered by the second or, when the second is slow, takes
    // it over in turn. Either way no start ends without a widget, and once every widget has run
    // again exactly one goes on.
    void starts_that_meet_while_the_widget_is_stopped_leave_one_widget() {
        SingleInstance stopped(folder(), runtime());
        QSignalSpy stopped_superseded(&stopped, &SingleInstance::superseded);
        QCOMPARE(stopped.claim(), SingleInstance::Start::run);

        RunningWidget second(folder(), runtime());
        QThread::msleep(1000);  // without running events: the first stays stopped
        RunningWidget third(folder(), runtime());
        QCOMPARE(second.start(), SingleInstance::Start::run);
        third.start();

        QTRY_COMPARE_WITH_TIMEOUT(stopped_superseded.size(), 1, WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(int(second.runs_on()) + int(third.runs_on()), 1, WAIT_MS);
        if (third.start() == SingleInstance::Start::step_aside) {
            QVERIFY(second.raises >= 1);
        }
        // Settled: a fourth start steps aside for the one that goes on.
        SingleInstance fourth(folder(), runtime());
        QCOMPARE(fourth.claim(), SingleInstance::Start::step_aside);
    }
};

// Under Wine, the end of the widgets' threads now and then leaves the MinGW runtime's lock of
// thread keys taken, and the program's exit handlers then wait for it for good (seen in one run
// in five, all results out). So on Windows the suite ends, once its results are written,
// without those handlers.
int main(int argc, char *argv[]) {
    int status = 0;
    {
        QCoreApplication app(argc, argv);
        TestSingleInstance test;
        status = QTest::qExec(&test, argc, argv);
    }
#ifdef _WIN32
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    return status;
}
#include "tst_single_instance.moc"
