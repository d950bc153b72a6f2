/*
 * Runs the real widget on Qt's offscreen platform with two made-up screens and checks where it
 * opens, how it drags, its on-top state, its pages and keys, and what reaches the settings file.
 * main writes the screen layout and names it in the environment before QApplication starts. Each
 * test then gets a fresh folder from init, usually calls start_widget with or without a settings
 * text, acts through sent events or clicks, and compares the widget and the saved file. Saves may
 * arrive late, so most checks of the file poll for it.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "amount_canvas.h"
#include "coinhaven.h"
#include "native_text.h"
#include "settings_field.h"
#include "title_button.h"
#include "window_placement.h"

// QTest stores table columns by meta type; this declares SettingValue for the x and y columns.
Q_DECLARE_METATYPE(SettingValue)

namespace {

// These two repeat the geometry in SCREENS for the test that calls the placement function
// directly, so change both together.
const QRect MAIN_SCREEN(0, 0, 1920, 1080);
const QRect LEFT_SCREEN(-1920, 0, 1920, 1080);

// The offscreen platform is given the two screens above. It orders them by name and makes
// the first one the primary screen.
const char *SCREENS =
    "{\"screens\": ["
    "{\"name\": \"1 main\", \"x\": 0, \"y\": 0, \"width\": 1920, "
    "\"height\": 1080, \"logicalDpi\": 96},"
    "{\"name\": \"2 left\", \"x\": -1920, \"y\": 0, \"width\": 1920, "
    "\"height\": 1080, \"logicalDpi\": 96}]}";

// Delivers the event straight to `target` without asking which widget lies under the point, so a
// move far outside still reaches the widget that was pressed, as it does while a real button is
// held.
void send_mouse(QWidget *target, QEvent::Type type, QPoint global,
                Qt::MouseButtons held = Qt::LeftButton) {
    // Worked out anew for each event, because the window may have moved in answer to the one
    // before.
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // A move is caused by no button; whether one is down is told by `held` alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press, moves and release at global points. With an empty `path` it is a plain click, released
// where it was pressed.
void drag(QWidget *target, QPoint from, QList<QPoint> path) {
    send_mouse(target, QEvent::MouseButtonPress, from);
    for (const QPoint &to : path) {
        send_mouse(target, QEvent::MouseMove, to);
    }
    // By the time of a release the button no longer counts as held.
    send_mouse(target, QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(),
               Qt::NoButton);
}

QPoint global_middle(const QWidget *widget) {
    return widget->mapToGlobal(widget->rect().center());
}

}  // namespace

class TestWindowBehaviour : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    // Turns null when the widget deletes itself, so cleanup can delete it in either case, and a
    // test can wait for that moment.
    QPointer<Coinhaven> widget;

    QString settings_path() const { return root->filePath("Goldmere/settings.json"); }
    // A missing file reads as empty, so a polling check simply fails and tries again until the
    // first save.
    QByteArray saved() const {
        QFile file(settings_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // With an empty `settings` no file is written and the widget starts as on a first run.
    // Otherwise the file must be complete before the constructor below is given its location.
    void start_widget(const QByteArray &settings = {}) {
        if (!settings.isEmpty()) {
            QDir().mkpath(root->filePath("Goldmere"));
            QSaveFile file(settings_path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
            QVERIFY(file.commit());
        }
        // The clock stands still at noon, so the results do not depend on when the suite runs.
        const Moment noon = make_moment(2026, 12, 14, 12, 0);
        widget = new Coinhaven(SettingsLocations::under(root->path()), [noon] { return noon; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    // Reads the flag from the native window, which exists only once the widget has been shown, so
    // call it after start_widget.
    bool on_top() const {
        return widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

  private slots:
    // QTest calls init and cleanup around each test and each data row. The widget is deleted
    // before the next init replaces `root`, so its folder outlives it.
    void init() { root = std::make_unique<QTemporaryDir>(); }
    void cleanup() { delete widget; }

    void start_position_data() {
        QTest::addColumn<SettingValue>("x");
        QTest::addColumn<SettingValue>("y");
        QTest::addColumn<QPoint>("position");
        // The fallback place: for a window 390 px wide, x 1500 leaves 1920 - 1500 - 390 = 30 px
        // free at the right.
        const QPoint top_right(1500, 60);
        QTest::newRow("nothing saved")
            << SettingValue(nullptr) << SettingValue(nullptr) << top_right;
        QTest::newRow("saved") << SettingValue(std::int64_t{200}) << SettingValue(std::int64_t{300})
                               << QPoint(200, 300);
        QTest::newRow("on the screen to the left")
            << SettingValue(std::int64_t{-1200}) << SettingValue(std::int64_t{300})
            << QPoint(-1200, 300);
        QTest::newRow("x without y")
            << SettingValue(std::int64_t{100}) << SettingValue(nullptr) << top_right;
        // 100.0 is a whole number but stored as a double; only the integer kind counts as a
        // position.
        QTest::newRow("fractional x")
            << SettingValue(100.0) << SettingValue(std::int64_t{100}) << top_right;
        QTest::newRow("boolean x")
            << SettingValue(true) << SettingValue(std::int64_t{100}) << top_right;
        QTest::newRow("text x") << SettingValue(std::string("100"))
                                << SettingValue(std::int64_t{100}) << top_right;
        // 2 to the power of 40 does not fit an int. Cut down to 32 bits it would become 0, a place
        // on the screen, so the row would catch an unchecked conversion.
        QTest::newRow("beyond the int range")
            << SettingValue(std::int64_t{1} << 40) << SettingValue(std::int64_t{100}) << top_right;
        // A monitor that is gone: the window would open out of reach.
        QTest::newRow("off every screen")
            << SettingValue(std::int64_t{4000}) << SettingValue(std::int64_t{300}) << top_right;
        // Half the window's width is 195. From x 1724 its middle falls on 1919, the last column of
        // the screen; from 1725, in the next row, it falls on 1920 and the place is refused.
        QTest::newRow("title bar just on screen")
            << SettingValue(std::int64_t{1920 - 196}) << SettingValue(std::int64_t{1080 - 30})
            << QPoint(1920 - 196, 1080 - 30);
        QTest::newRow("title bar just off screen") << SettingValue(std::int64_t{1920 - 195})
                                                   << SettingValue(std::int64_t{300}) << top_right;
        QTest::newRow("above the screens")
            << SettingValue(std::int64_t{100}) << SettingValue(std::int64_t{-30}) << top_right;
    }
    void start_position() {
        QFETCH(SettingValue, x);
        QFETCH(SettingValue, y);
        QFETCH(QPoint, position);
        // The leading :: picks the free function rather than this test of the same name.
        QCOMPARE(::start_position(x, y, {MAIN_SCREEN, LEFT_SCREEN}, MAIN_SCREEN), position);
    }

    void first_start_opens_top_right_on_top_and_frameless() {
        start_widget();
        QCOMPARE(widget->geometry(), QRect(1500, 60, 390, 252));
        QVERIFY(on_top());
        QVERIFY(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(widget->minimumSize(), widget->maximumSize());
        QCOMPARE(widget->windowTitle(), "Daygild");
    }

    // Takes the position through the file and the platform's own screens, where the table above
    // only calls the function. It needs the second screen of SCREENS, which spans x -1920 to -1.
    void opens_where_it_was_left_on_a_screen_to_the_left() {
        start_widget("{\"x\": -1200, \"y\": 300}");
        QCOMPARE(widget->pos(), QPoint(-1200, 300));
    }

    // The value counts by its truth, not its kind: 0 and null are off, 2 is on, and the text
    // "false" is on because it is a text with something in it.
    void topmost_counts_loosely_data() {
        QTest::addColumn<QByteArray>("topmost");
        QTest::addColumn<bool>("on");
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("text false") << QByteArray("\"false\"") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("2") << QByteArray("2") << true;
    }
    void topmost_counts_loosely() {
        QFETCH(QByteArray, topmost);
        QFETCH(bool, on);
        start_widget("{\"topmost\": " + topmost + "}");
        QCOMPARE(on_top(), on);
        QCOMPARE(widget->pin_button->text(), on ? "置顶" : "普通");
    }

    void dragging_moves_by_exactly_the_pointer_movement_data() {
        QTest::addColumn<QString>("grip");
        QTest::newRow("title bar") << "titlebar";
        QTest::newRow("title label") << "label";
    }
    void dragging_moves_by_exactly_the_pointer_movement() {
        QFETCH(QString, grip);
        start_widget();
        QWidget *target =
            grip == "label" ? static_cast<QWidget *>(widget->title_label) : widget->titlebar;
        const QPoint from =
            grip == "label" ? global_middle(target) : target->mapToGlobal(QPoint(150, 23));
        QElapsedTimer since_release;
        // Through a point far outside the bar: the drag keeps following while the button is held.
        drag(target, from, {from + QPoint(900, 700), from + QPoint(50, -20)});
        since_release.start();
        // 1500 + 50 and 60 - 20: the place follows from the press and the last point, and the
        // detour leaves no trace.
        QCOMPARE(widget->pos(), QPoint(1550, 40));
        QTRY_VERIFY(saved().contains(native_text("\"x\": 1550,\n  \"y\": 40,")));
        // The save is put off after the release, so the file must not hold the new place sooner
        // than 400 ms.
        QVERIFY(since_release.elapsed() >= 400);
    }

    void a_drag_may_leave_the_screens() {
        start_widget();
        drag(widget->titlebar, QPoint(1600, 80), {QPoint(-200, 80)});
        // The pointer went 1600 + 200 = 1800 px to the left, and 1500 - 1800 = -300; nothing holds
        // the window back at the edge of its screen.
        QCOMPARE(widget->pos(), QPoint(-300, 60));
    }

    void a_click_on_the_title_bar_saves_without_moving() {
        start_widget();
        // No moves between press and release, yet a save must still follow.
        drag(widget->titlebar, QPoint(1600, 80), {});
        QCOMPARE(widget->pos(), QPoint(1500, 60));
        QTRY_VERIFY(saved().contains("\"x\": 1500,"));
    }

    void a_title_button_never_drags() {
        start_widget();
        const QPoint from = global_middle(widget->page_button);
        drag(widget->page_button, from, {from + QPoint(50, 20)});
        QCOMPARE(widget->pos(), QPoint(1500, 60));
        // The button is held but the bar never saw it pressed. Without a recorded press there is
        // nothing to measure from, so the window must stay.
        send_mouse(widget->titlebar, QEvent::MouseMove, QPoint(0, 0));  // no press recorded
        QCOMPARE(widget->pos(), QPoint(1500, 60));
    }

    void double_click_on_the_amount_opens_the_settings_downwards() {
        start_widget();
        widget->move(200, 100);
        QTest::mouseDClick(widget->amount_canvas, Qt::LeftButton);
        // The window grows by 424 - 252 = 172 px at the bottom while its top left corner stays.
        QCOMPARE(widget->geometry(), QRect(200, 100, 390, 424));
        QCOMPARE(widget->page_button->text(), "返回");
        QVERIFY(widget->settings_page->isVisible());
        widget->page_button->click();
        QCOMPARE(widget->geometry(), QRect(200, 100, 390, 252));
        QCOMPARE(widget->page_button->text(), "设置");
        QVERIFY(widget->amount_canvas->isVisible());
    }

    void escape_in_a_field_goes_back_to_the_main_page() {
        start_widget();
        widget->page_button->click();
        // Picks the second field by child order; it has to be the workdays field, whose value is
        // checked below.
        auto *field = widget->fields->findChildren<SettingsField *>().at(1);
        field->setFocus();
        QTest::keyClicks(field, "5");
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(widget->size(), QSize(390, 252));
        // The typed 5 lands behind the default 21.75, and leaving by Escape keeps it rather than
        // undoing the edit.
        QCOMPARE(widget->workdays_var.value(), "21.755");
        // In a field Escape only changes the page; on the main page it closes the widget, as the
        // next test shows.
        QVERIFY(widget);
    }

    void escape_on_the_main_page_saves_and_closes() {
        start_widget();
        widget->salary_var.set("7000");
        QTest::keyClick(widget, Qt::Key_Escape);
        // Checked without polling: the save must be finished when the key press returns. The
        // widget itself may go a little later, so the next line waits.
        QVERIFY(saved().contains("\"monthly_salary\": \"7000\","));
        QTRY_VERIFY(widget.isNull());
    }

    void the_pin_button_flips_the_on_top_state_in_place() {
        start_widget();
        // Taken before the first click, since a window that was recreated to change its flags
        // would come back with another id.
        const WId native = widget->winId();
        widget->pin_button->click();
        QVERIFY(!on_top());
        QCOMPARE(widget->pin_button->text(), "普通");
        QCOMPARE(widget->winId(), native);  // neither recreated nor hidden
        QVERIFY(widget->isVisible());
        // Also pins `topmost` as the last key of the file. Waiting here lets the first save land
        // before the second click changes the state again.
        QTRY_VERIFY(saved().endsWith(native_text("\"topmost\": false\n}")));
        widget->pin_button->click();
        QVERIFY(on_top());
        QCOMPARE(widget->pin_button->text(), "置顶");
        QTRY_VERIFY(saved().endsWith(native_text("\"topmost\": true\n}")));
    }
};

int main(int argc, char *argv[]) {
    // Beside the suite, so that a relative path reaches it: the platform's arguments are split at
    // ':', which a Windows drive letter holds.
    QTemporaryDir config(QStringLiteral("screens-XXXXXX"));
    QFile screens(config.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly) || screens.write(SCREENS) < 0) {
        return 2;
    }
    // Closing flushes the text to the disk, where the platform plugin reads it.
    screens.close();
    // Must come before QApplication, whose constructor chooses the platform and its screens.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" +
                QDir::current().relativeFilePath(screens.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowBehaviour test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_behaviour.moc"
