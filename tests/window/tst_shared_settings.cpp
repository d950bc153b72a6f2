// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The widget shares its settings file with the user's editor and with another copy of the
// program (one that hung at start while a second one came up): a save keeps what changed in the
// file and not in the widget, the fields show it, and a hand edit shows at once.
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "native_text.h"
#include "platform/runtime_names.h"
#include "test_files.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"

namespace {

const Moment NOON = make_moment(2026, 12, 14, 12, 0);

// A settings file of the real layout, LF or CR LF as this system writes it.
QByteArray settings_text(const QByteArray &salary, const QByteArray &workdays, int x, int y,
                         bool topmost) {
    return native_text("{\n  \"monthly_salary\": \"" + salary + "\",\n  \"workdays\": \"" +
                       workdays +
                       "\",\n  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
                       "  \"x\": " +
                       QByteArray::number(x) + ",\n  \"y\": " + QByteArray::number(y) +
                       ",\n  \"topmost\": " + (topmost ? "true" : "false") + "\n}");
}

}  // namespace

class TestSharedSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QList<QPointer<Coinhaven>> widgets;

    SettingsLocations locations() const { return SettingsLocations::under(root->path()); }
    QString settings_file() const { return locations().CONFIG_FILE; }
    Coinhaven *start_widget() {
        auto *widget = new Coinhaven(locations(), [] { return NOON; });
        widget->show();
        widgets << widget;
        return QTest::qWaitForWindowExposed(widget) ? widget : nullptr;
    }
    static QString field(const Coinhaven *widget, const char *name) {
        return part<TextVariable>(widget, name)->value();
    }
    static void click(const Coinhaven *widget, const char *button) {
        part<QAbstractButton>(widget, button)->click();
    }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        write_file(settings_file(), settings_text("8000", "20", 100, 80, true));
    }
    void cleanup() {
        for (const auto &widget : widgets) {
            delete widget;
        }
        widgets.clear();
    }

    // Two widgets on one file; the second is edited and closed, then the first, never edited,
    // is unpinned: the edit stays in the file and comes into the first one's field.
    void a_widget_keeps_the_edit_of_another_that_closed() {
        Coinhaven *first = start_widget();
        Coinhaven *second = start_widget();
        QVERIFY(first && second);
        part<TextVariable>(second, "salary_var")->set("2222");
        click(second, "close_button");
        QCOMPARE(read_file(settings_file()), settings_text("2222", "20", 100, 80, true));

        click(first, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("2222", "20", 100, 80, false));
        QCOMPARE(field(first, "salary_var"), "2222");
    }

    // Both edited, each its own field, and both saved: the file holds both edits, and each
    // widget shows the other's.
    void two_widgets_edited_at_once_keep_both_edits() {
        Coinhaven *first = start_widget();
        Coinhaven *second = start_widget();
        QVERIFY(first && second);
        part<TextVariable>(first, "salary_var")->set("8500");
        part<TextVariable>(second, "workdays_var")->set("21.5");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8500", "21.5", 100, 80, true));
        QTRY_COMPARE(field(first, "workdays_var"), "21.5");
        QTRY_COMPARE(field(second, "salary_var"), "8500");
    }

    // A hand edit of workdays while the widget runs, then a click of the pin: the hand edit
    // stays in the file and shows in its field.
    void a_hand_edit_outlives_a_pin_click() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        write_file(settings_file(), settings_text("8000", "22.5", 100, 80, true));
        click(widget, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8000", "22.5", 100, 80, false));
        QCOMPARE(field(widget, "workdays_var"), "22.5");
    }

    // A window the user never dragged goes where the hand edit put it, and a later save keeps
    // that place rather than the one the window started at.
    void a_hand_edited_place_moves_a_window_never_dragged() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        QCOMPARE(widget->pos(), QPoint(100, 80));
        write_file(settings_file(), settings_text("8000", "20", 140, 30, true));
        QTRY_COMPARE(widget->pos(), QPoint(140, 30));
        click(widget, "pin_button");
        QTRY_COMPARE(read_file(settings_file()), settings_text("8000", "20", 140, 30, false));
    }

    // The edit shows at once, and the file stays exactly as the user wrote it: taking it in is
    // no reason to save.
    void a_hand_edit_shows_at_once_and_saves_nothing() {
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        const QByteArray hand_edit =
            "{\"workdays\": 22, \"topmost\": false, \"x\": 100, \"y\": 80,\n"
            " \"monthly_salary\": \"8,000\", \"start_time\": \"09:00\", \"end_time\": \"18:00\"}";
        write_file(settings_file(), hand_edit);
        QTRY_COMPARE(field(widget, "workdays_var"), "22");
        QCOMPARE(field(widget, "salary_var"), "8,000");
        QTRY_COMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "普通");
        QTest::qWait(800);
        QCOMPARE(read_file(settings_file()), hand_edit);
    }

    void the_later_of_a_key_and_a_hand_edit_wins_data() {
        QTest::addColumn<bool>("typed_first");
        QTest::addColumn<QByteArray>("salary");  // in the field and the file in the end
        QTest::newRow("typed, then edited by hand") << true << QByteArray("7000");
        QTest::newRow("edited by hand, then typed before it showed") << false << QByteArray("9100");
    }

    // Typed into a field, saved 400 ms later, and a hand edit of the same member in between: the
    // later of the two stays, in the field and in the file. The rest of the hand edit is taken.
    void the_later_of_a_key_and_a_hand_edit_wins() {
        QFETCH(bool, typed_first);
        QFETCH(QByteArray, salary);
        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        const auto type = [&] { part<TextVariable>(widget, "salary_var")->set("9100"); };
        const auto edit_by_hand = [&] {
            write_file(settings_file(), settings_text("7000", "19", 100, 80, true));
        };
        // Apart by more than the tick of the clock that stamps a file's modification.
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
        if (typed_first) {
            type();
            pause();
            edit_by_hand();
        } else {
            edit_by_hand();
            pause();
            type();
        }
        QTRY_COMPARE(field(widget, "workdays_var"), "19");
        QTRY_COMPARE(field(widget, "salary_var"), QString::fromLatin1(salary));
        // Past the save of the key.
        QTRY_COMPARE(read_file(settings_file()), settings_text(salary, "19", 100, 80, true));
        QTest::qWait(600);
        QCOMPARE(read_file(settings_file()), settings_text(salary, "19", 100, 80, true));
        QCOMPARE(field(widget, "salary_var"), QString::fromLatin1(salary));
    }

    void a_lock_held_elsewhere_never_stalls_the_window_data() {
        QTest::addColumn<bool>("whole_folder");
        QTest::addColumn<int>("saved_after_ms");  // at the earliest
        // The debounce, and for the save lock the second a save waits for another copy.
        QTest::newRow("a backup script's flock on the settings folder") << true << 300;
        QTest::newRow("another copy that holds the save lock and never lets go") << false << 1300;
    }

    // Another program holds a lock while the user types: the window goes on drawing and taking
    // keys (no wait of more than a few milliseconds), and the key is saved all the same.
    void a_lock_held_elsewhere_never_stalls_the_window() {
#ifdef _WIN32
        QSKIP("flock(1) locks as Linux does");
#else
        QFETCH(bool, whole_folder);
        QFETCH(int, saved_after_ms);
        // In memory, so that what is measured is the lock and not the disk's sync.
        root =
            std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tst_shared_settings-XXXXXX"));
        QVERIFY(root->isValid());
        write_file(settings_file(), settings_text("8000", "20", 100, 80, true));
        const QString locked =
            whole_folder ? locations().CONFIG_DIR : save_lock_file(locations().CONFIG_DIR);
        QVERIFY(!locked.isEmpty());
        QProcess holder;
        holder.start(QStringLiteral("flock"), {locked, "sleep", "600"});
        QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
        const auto held = [&] {
            return QProcess::execute(QStringLiteral("flock"), {"-n", "-E", "75", locked, "true"}) ==
                   75;
        };
        const QDeadlineTimer deadline(30000);
        while (!held() && !deadline.hasExpired()) {
            QTest::qSleep(20);
        }
        QVERIFY2(held(), qPrintable(QString::fromLocal8Bit(holder.readAllStandardError())));

        Coinhaven *widget = start_widget();
        QVERIFY(widget);
        QElapsedTimer since_key;
        qint64 last_tick = 0;
        qint64 longest_stall = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            longest_stall = std::max(longest_stall, since_key.elapsed() - last_tick);
            last_tick = since_key.elapsed();
        });
        ticker.start(5);
        since_key.start();
        part<TextVariable>(widget, "salary_var")->set("9100");
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()),
                                  settings_text("9100", "20", 100, 80, true), 10000);
        const qint64 saved_at = since_key.elapsed();
        QTest::qWait(100);
        ticker.stop();
        holder.kill();
        holder.waitForFinished();
        // flock(1) leaves the file it made; the program's own holders remove theirs.
        if (!whole_folder) {
            QFile::remove(locked);
        }
        qInfo("longest stall %lld ms; saved after %lld ms", longest_stall, saved_at);
        QVERIFY2(longest_stall <= 50, qPrintable(QString::number(longest_stall)));
        QVERIFY2(saved_at >= saved_after_ms, qPrintable(QString::number(saved_at)));
#endif
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestSharedSettings)
#include "tst_shared_settings.moc"
