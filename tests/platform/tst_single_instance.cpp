// The guard that keeps one widget per settings folder, within one process: the lock and the
// request file behave the same between two objects here as between two programs, which the
// end-to-end suite shows with the real one.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/single_instance.h"

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QString folder() const { return root->filePath("Goldmere"); }
    QString request() const { return root->filePath("Goldmere/front.request"); }

  private slots:
    void init() { root = std::make_unique<QTemporaryDir>(); }

    void each_later_start_steps_aside_and_asks_the_first_to_the_front_once() {
        SingleInstance first(folder());
        QCOMPARE(first.claim(), SingleInstance::Start::run);
        QSignalSpy raised(&first, &SingleInstance::raise_requested);
        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(folder());
            QCOMPARE(later.claim(), SingleInstance::Start::step_aside);
            QTRY_COMPARE_WITH_TIMEOUT(raised.count(), start, 30000);
            QVERIFY(!QFile::exists(request()));  // taken, so that it raises no second time
        }
    }

    void the_folder_is_free_again_once_the_widget_is_gone() {
        { SingleInstance(folder()).claim(); }
        SingleInstance next(folder());
        QCOMPARE(next.claim(), SingleInstance::Start::run);
    }

    void a_request_left_for_an_ended_widget_is_cleared_by_the_next() {
        QDir().mkpath(folder());
        QFile left(request());
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        SingleInstance next(folder());
        QCOMPARE(next.claim(), SingleInstance::Start::run);
        QVERIFY(!QFile::exists(request()));
    }

    void a_folder_that_cannot_be_made_lets_the_widget_run() {
        // A file where the folder's parent should be: the superuser writes past any mode bits.
        QFile in_the_way(root->filePath("a file"));
        QVERIFY(in_the_way.open(QIODevice::WriteOnly));
        in_the_way.close();
        SingleInstance first(root->filePath("a file/Goldmere"));
        QCOMPARE(first.claim(), SingleInstance::Start::run);
        SingleInstance second(root->filePath("a file/Goldmere"));
        QCOMPARE(second.claim(), SingleInstance::Start::run);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
