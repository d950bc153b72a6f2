// The guard that keeps one widget per settings folder, within one process: the lock and the
// request file behave the same between two objects here as between two programs, which the
// end-to-end suite shows with the real one. The running widget answers from a thread with an
// event loop of its own, as from a process of its own, while a later start here waits for it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

#include "platform/single_instance.h"

namespace {

class RunningWidget {
  public:
    explicit RunningWidget(const QString &settings_folder)
        : _thread(QThread::create([this, settings_folder] {
              SingleInstance instance(settings_folder);
              start = instance.claim();
              QObject::connect(&instance, &SingleInstance::raise_requested, [this] { ++raises; });
              _claimed.release();
              QEventLoop().exec();
          })) {
        _thread->start();
        _claimed.acquire();
    }
    ~RunningWidget() {
        _thread->quit();
        _thread->wait();
    }

    SingleInstance::Start start = SingleInstance::Start::step_aside;
    std::atomic<int> raises = 0;

  private:
    QSemaphore _claimed;
    std::unique_ptr<QThread> _thread;
};

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    // Taken before any test points the temporary folder elsewhere.
    const QString temporary = QDir::tempPath();
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<QTemporaryDir> runtime;
    QString folder() const { return root->filePath("Goldmere"); }
    QStringList runtime_files() const { return QDir(runtime->path()).entryList(QDir::Files); }
    // The runtime folder, and the temporary folders that stand in for it, on each system.
    static void point_runtime_folder_at(const QString &path) {
        for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP"}) {
            qputenv(name, QFile::encodeName(path));
        }
    }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>(temporary + "/tst_single_instance-XXXXXX");
        runtime = std::make_unique<QTemporaryDir>(temporary + "/tst_single_instance-XXXXXX");
        point_runtime_folder_at(runtime->path());
    }

    void each_later_start_steps_aside_and_asks_the_first_to_the_front_once() {
        RunningWidget first(folder());
        QCOMPARE(first.start, SingleInstance::Start::run);
        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(folder());
            QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
            QTRY_COMPARE_WITH_TIMEOUT(first.raises.load(), start, 30000);
        }
    }

    void the_guard_holds_outside_the_settings_folder() {
        RunningWidget first(folder());
        QVERIFY(!QFileInfo::exists(folder()));
        QCOMPARE(runtime_files().filter(QRegularExpression("^daygild-[0-9a-f]{16}\\.lock$")).size(),
                 1);
        SingleInstance later(folder());
        QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
        QVERIFY(!QFileInfo::exists(folder()));
    }

    void one_settings_folder_however_written_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("with a trailing separator") << "Goldmere/" << true;
        QTest::newRow("through a dot folder") << "./Goldmere" << true;
        QTest::newRow("through its parent") << "Goldmere/../Goldmere" << true;
        QTest::newRow("another folder") << "Coinhaven" << false;
    }
    void one_settings_folder_however_written() {
        QFETCH(QString, other);
        QFETCH(bool, same);
        RunningWidget first(folder());
        SingleInstance later(root->path() + '/' + other);
        QCOMPARE(later.claim(),
                 same ? SingleInstance::Start::step_aside : SingleInstance::Start::run);
    }

    void the_settings_folder_is_free_again_once_the_widget_is_gone() {
        { RunningWidget ended(folder()); }
        SingleInstance next(folder());
        QCOMPARE(next.claim(), SingleInstance::Start::run);
    }

    void a_request_left_for_an_ended_widget_is_cleared_by_the_next() {
        QString request;
        {
            // The request of a settings folder lies beside its lock.
            SingleInstance ended(folder());
            QCOMPARE(ended.claim(), SingleInstance::Start::run);
            request = QDir(runtime->path()).filePath(runtime_files().value(0));
            request.replace(".lock", ".request");
        }
        QFile left(request);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        SingleInstance next(folder());
        QCOMPARE(next.claim(), SingleInstance::Start::run);
        QVERIFY(!QFile::exists(request));
    }

    void a_widget_runs_unguarded_where_no_lock_can_be_made() {
        // A file where the runtime folder and the temporary folder should be.
        const QString in_the_way = root->filePath("a file");
        QFile file(in_the_way);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        point_runtime_folder_at(in_the_way);
        SingleInstance first(folder());
        QCOMPARE(first.claim(), SingleInstance::Start::run);
        SingleInstance second(folder());
        QCOMPARE(second.claim(), SingleInstance::Start::run);
    }

    void a_start_that_gets_no_answer_runs_after_waiting_for_one() {
        // Claimed on this thread, which runs no events while the later start waits: as a hung
        // or stopped widget, it holds the lock and never answers.
        SingleInstance stopped(folder());
        QCOMPARE(stopped.claim(), SingleInstance::Start::run);
        SingleInstance later(folder());
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(later.claim(), SingleInstance::Start::run);
        QVERIFY(waited.elapsed() >= SingleInstance::ANSWER_WAIT_MS);
        // Taken back: the stopped widget, going on, does not come to the front of this one.
        QCOMPARE(runtime_files().filter(".request").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
