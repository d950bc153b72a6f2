// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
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
#include <climits>

#include "display/amount_canvas.h"
#include "native_text.h"
#include "test_files.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/settings_field.h"
#include "window/text_variable.h"
#include "window/title_bar.h"
#include "window/window_placement.h"

// Checks where the widget's window stands, how it moves and what it saves of that, on an offscreen
// platform with two made-up screens. Some tables call the placement functions directly with plain
// rectangles; the other tests start a real widget on a fresh settings folder, send it mouse and
// key events, then compare its geometry and the text of its settings file. Saves that come late
// are polled for. main must write the screen layout and set the platform before the application
// exists. The metatype declaration lets a SettingValue travel through the data tables.
Q_DECLARE_METATYPE(SettingValue)

namespace {

// The same sizes stand in SCREENS, and expected places below such as 1500, 60 and 656 follow from
// them, so they change together.
const QRect MAIN_SCREEN(0, 0, 1920, 1080);
// Covers x from -1920 to -1 and touches the main screen at 0, so a valid saved x can be negative.
const QRect LEFT_SCREEN(-1920, 0, 1920, 1080);
// 80 px to the right of the main screen and 200 px lower.
const QRect APART_SCREEN(2000, 200, 1920, 1080);

// The offscreen platform is given the two screens above. It orders them by name and makes
// the first one the primary screen.
const char *SCREENS =
    "{\"screens\": ["
    "{\"name\": \"1 main\", \"x\": 0, \"y\": 0, \"width\": 1920, "
    "\"height\": 1080, \"logicalDpi\": 96},"
    "{\"name\": \"2 left\", \"x\": -1920, \"y\": 0, \"width\": 1920, "
    "\"height\": 1080, \"logicalDpi\": 96}]}";

// Delivers the event synchronously: when this returns, the target has handled it and the window's
// new place can be compared at once. `held` is the button state after the event, which is why a
// release has to pass Qt::NoButton.
void send_mouse(QWidget *target, QEvent::Type type, QPoint global,
                Qt::MouseButtons held = Qt::LeftButton) {
    // Worked out anew for each event, because the window may have moved under the pointer since
    // the last one and the same global point then has another local one.
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // Qt names no causing button for a move; the pressed one shows only in `held`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The points of `path` are absolute global places, not steps. An empty path makes a plain click,
// released where it was pressed.
void drag(QWidget *target, QPoint from, QList<QPoint> path) {
    send_mouse(target, QEvent::MouseButtonPress, from);
    for (const QPoint &to : path) {
        send_mouse(target, QEvent::MouseMove, to);
    }
    send_mouse(target, QEvent::MouseButtonRelease, path.isEmpty() ? from : path.last(),
               Qt::NoButton);
}

// Holds for the window's present place only, so take it before a drag starts.
QPoint global_middle(const QWidget *widget) {
    return widget->mapToGlobal(widget->rect().center());
}

}  // namespace

// Each test gets its own settings folder and starts its own widget, so no saved place leaks from
// one test into the next.
class TestWindowBehaviour : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    // Turns null when the widget deletes itself, as it does after Escape on the main page; that
    // test watches for it, and cleanup may then delete a null pointer.
    QPointer<Coinhaven> widget;

    QString settings_path() const { return root->filePath("Goldmere/settings.json"); }
    // Gives an empty text while there is no file, so that a polling check simply goes on until the
    // first save arrives.
    QByteArray saved() const {
        QFile file(settings_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Without an argument no file is written and the widget makes a first start. The file has to
    // be in place before the constructor runs, for the opening place and the on-top state are
    // checked right after the start.
    void start_widget(const QByteArray &settings = {}) {
        if (!settings.isEmpty()) {
            // QSaveFile makes no folders, and its text appears under the final name only with
            // commit().
            QDir().mkpath(root->filePath("Goldmere"));
            QSaveFile file(settings_path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
            QVERIFY(file.commit());
        }
        const Moment noon = make_moment(2026, 12, 14, 12, 0);
        // The clock is called long after this helper has returned, so the lambda holds its own
        // copy of the moment.
        widget = new Coinhaven(SettingsLocations::under(root->path()), [noon] { return noon; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    // Asks the native window, not the widget's own flags, and so needs a widget that has been
    // shown: before that there may be no window handle.
    bool on_top() const {
        return widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

  private slots:
    void init() { root = std::make_unique<QTemporaryDir>(); }
    // Runs after a failed test too, and before init replaces the folder, so the widget is gone
    // before its settings folder is.
    void cleanup() { delete widget; }

    // Builds the table for the placement rule: a saved place is kept if at least 40 × 24 px of the
    // grip lie on one screen, otherwise the window opens at the top right. Rows come in pairs, one
    // pixel apart, to pin each limit from both sides.
    void start_position_data() {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<SettingValue>("x");
        QTest::addColumn<SettingValue>("y");
        QTest::addColumn<QPoint>("position");
        const QList<QRect> both = {MAIN_SCREEN, LEFT_SCREEN};
        const QList<QRect> main_only = {MAIN_SCREEN};
        const QList<QRect> apart = {MAIN_SCREEN, APART_SCREEN};
        // The fallback place: a window 390 px wide at 1500 ends at 1890 and leaves 30 px to the
        // right edge of the main screen.
        const QPoint top_right(1500, 60);
        const auto row = [](const char *name, const QList<QRect> &screens, int x, int y,
                            QPoint position) {
            QTest::newRow(name) << screens << SettingValue(std::int64_t{x})
                                << SettingValue(std::int64_t{y}) << position;
        };
        // For a place that must come back unchanged.
        const auto kept = [&](const char *name, const QList<QRect> &screens, int x, int y) {
            row(name, screens, x, y, QPoint(x, y));
        };
        // For a place that must be given up for the top right, both coordinates together.
        const auto dropped = [&](const char *name, const QList<QRect> &screens, int x, int y) {
            row(name, screens, x, y, top_right);
        };

        QTest::newRow("nothing saved")
            << both << SettingValue(nullptr) << SettingValue(nullptr) << top_right;
        // One coordinate alone is no place: the good x is dropped along with the missing y.
        QTest::newRow("x without y")
            << both << SettingValue(std::int64_t{100}) << SettingValue(nullptr) << top_right;
        // The type counts, not the value: 100.0 is a whole number but is held as a double, and is
        // refused.
        QTest::newRow("fractional x")
            << both << SettingValue(100.0) << SettingValue(std::int64_t{100}) << top_right;
        QTest::newRow("boolean x")
            << both << SettingValue(true) << SettingValue(std::int64_t{100}) << top_right;
        QTest::newRow("text x") << both << SettingValue(std::string("100"))
                                << SettingValue(std::int64_t{100}) << top_right;
        // The low 32 bits of 2^40 are all zero, so cutting it down to an int would give x = 0, a
        // place that looks valid. The range has to be checked before the conversion.
        QTest::newRow("beyond the int range") << both << SettingValue(std::int64_t{1} << 40)
                                              << SettingValue(std::int64_t{100}) << top_right;
        // Adding the grip's offset to such a place leaves the int range, so the sum must not be
        // made in plain int.
        dropped("at the end of the int range", both, INT_MAX, INT_MAX);
        dropped("at the start of the int range", both, INT_MIN, INT_MIN);
        kept("saved", both, 200, 300);
        kept("on the screen to the left", both, -1200, 300);
        // The window covers x from -150 to 239, partly on each screen.
        kept("across the seam of two screens", both, -150, 300);
        // A monitor that is gone: the window would open out of reach.
        dropped("off every screen", both, 4000, 300);

        // Edges, by how much of the grip is on the screen; the grip starts `left` px into the
        // window and ends `right` px into it, and runs from `top` to `bottom`.
        const QRect grip = TitleBar::grip();
        // `right` and `bottom` are one past the last pixel, unlike QRect::right() and
        // QRect::bottom(), so the sums below need no correction by one.
        const int left = grip.x();
        const int right = grip.x() + grip.width();
        const int top = grip.y();
        const int bottom = grip.y() + grip.height();
        kept("half off the left edge", main_only, -200, 300);
        kept("half off the right edge", main_only, 1800, 300);
        // Puts the end of the grip at x = 40, so its columns 0 to 39 are on the screen: exactly
        // 40.
        kept("40 px on the left edge", main_only, 40 - right, 300);
        dropped("39 px on the left edge", main_only, 39 - right, 300);
        // The grip ends at x = 0 and nothing of it is visible. The buttons still are, but they
        // cannot drag the window back.
        dropped("only the title buttons on the left edge", main_only, -right, 300);
        // The grip starts at 1880, which leaves columns 1880 to 1919.
        kept("40 px on the right edge", main_only, 1920 - 40 - left, 300);
        dropped("39 px on the right edge", main_only, 1920 - 39 - left, 300);
        kept("24 px on the top edge", main_only, 300, 24 - bottom);
        // The grip's full width shows here, yet one missing row is enough to drop the place: width
        // does not make up for height.
        dropped("23 px on the top edge", main_only, 300, 23 - bottom);
        kept("24 px on the bottom edge", main_only, 300, 1080 - 24 - top);
        dropped("23 px on the bottom edge", main_only, 300, 1080 - 23 - top);
        kept("40 × 24 px in the bottom right corner", main_only, 1920 - 40 - left, 1080 - 24 - top);
        dropped("40 × 23 px in the bottom right corner", main_only, 1920 - 40 - left,
                1080 - 23 - top);
        // The grip ends at -1880, 40 px into the left screen, and does not reach the main one.
        kept("40 px on the far edge of a screen to the left", both, -1920 + 40 - right, 300);
        dropped("39 px on the far edge of a screen to the left", both, -1920 + 39 - right, 300);

        // Two screens with a gap between them and the second one lower: above its top edge the
        // grip lies in the gap except for what the main screen shows.
        kept("40 px on the main screen beside the gap", apart, 1920 - 40 - left, 100);
        dropped("39 px on the main screen beside the gap", apart, 1920 - 39 - left, 100);
        kept("24 px over the top of the lower screen", apart, 2000 - left, 200 + 24 - bottom);
        dropped("23 px over the top of the lower screen", apart, 2000 - left, 200 + 23 - bottom);
        kept("40 px on the lower screen's left edge", apart, 2000 + 40 - right, 300);
        // The main screen shows 39 columns and the lower one 23 rows. Neither is enough alone, and
        // the pieces on two screens are not added up.
        dropped("39 px on the main screen, 23 px high on the lower one", apart, 1920 - 39 - left,
                200 + 23 - bottom);
    }
    void start_position() {
        QFETCH(QList<QRect>, screens);
        QFETCH(SettingValue, x);
        QFETCH(SettingValue, y);
        QFETCH(QPoint, position);
        // The leading :: is needed because this test method hides the function of the same name.
        QCOMPARE(::start_position(x, y, screens, MAIN_SCREEN), position);
    }

    // The grip used above is the part of the title bar that the drag handlers serve.
    void the_grip_is_the_title_bar_left_of_its_buttons() {
        start_widget();
        // Brings elements with different parents into the window's coordinates, where they can be
        // compared.
        const auto in_window = [this](const QWidget *element) {
            return QRect(element->mapTo(widget, QPoint(0, 0)), element->size());
        };
        const QRect bar = in_window(part(widget, "titlebar"));
        const QRect page = in_window(part<QAbstractButton>(widget, "page_button"));
        // This QRect constructor takes the last pixel inside the rectangle, hence the column just
        // before the page button and bottom() as it is.
        QCOMPARE(TitleBar::grip(), QRect(bar.topLeft(), QPoint(page.left() - 1, bar.bottom())));
    }

    void first_start_opens_top_right_on_top_and_frameless() {
        start_widget();
        QCOMPARE(widget->geometry(), QRect(1500, 60, 390, 252));
        QVERIFY(on_top());
        QVERIFY(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(widget->minimumSize(), widget->maximumSize());
        QCOMPARE(widget->windowTitle(), "Daygild");
    }

    // The same placement rule, this time through the settings file, the real widget and the
    // platform's two screens.
    void opens_where_it_was_left_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("on a screen to the left")
            << QByteArray("{\"x\": -1200, \"y\": 300}") << QPoint(-1200, 300);
        QTest::newRow("half off the right edge")
            << QByteArray("{\"x\": 1800, \"y\": 300}") << QPoint(1800, 300);
        QTest::newRow("out of reach")
            << QByteArray("{\"x\": 4000, \"y\": 300}") << QPoint(1500, 60);
    }
    void opens_where_it_was_left() {
        QFETCH(QByteArray, settings);
        QFETCH(QPoint, position);
        start_widget(settings);
        QCOMPARE(widget->pos(), position);
    }

    // The value counts by its truth, not its type: a text that is not empty means on, even
    // "false", while 0 and null mean off.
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
        // The row's text goes in as raw JSON, so a text value brings its own quotes.
        start_widget("{\"topmost\": " + topmost + "}");
        QCOMPARE(on_top(), on);
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), on ? "置顶" : "普通");
    }

    void dragging_moves_by_exactly_the_pointer_movement_data() {
        QTest::addColumn<QString>("grip");
        QTest::newRow("title bar") << "titlebar";
        QTest::newRow("title label") << "label";
    }
    void dragging_moves_by_exactly_the_pointer_movement() {
        QFETCH(QString, grip);
        start_widget();
        QWidget *target = grip == "label"
                              ? static_cast<QWidget *>(part<QLabel>(widget, "title_label"))
                              : part(widget, "titlebar");
        const QPoint from =
            grip == "label" ? global_middle(target) : target->mapToGlobal(QPoint(150, 23));
        QElapsedTimer since_release;
        // Through a point far outside the bar: the drag keeps following while the button is held.
        drag(target, from, {from + QPoint(900, 700), from + QPoint(50, -20)});
        // Started after the release: a save written during the drag or right at its end would be
        // found at once, with far less than 400 ms on the clock.
        since_release.start();
        // Only the last point counts: 1500 + 50 and 60 - 20. The detour over (900, 700) leaves no
        // trace.
        QCOMPARE(widget->pos(), QPoint(1550, 40));
        QTRY_VERIFY(saved().contains(native_text("\"x\": 1550,\n  \"y\": 40,")));
        QVERIFY(since_release.elapsed() >= 400);
    }

    void a_drag_may_leave_the_screens() {
        start_widget();
        // The pointer goes 1800 px to the left, so the window goes from 1500 to -300 and is not
        // held back at the main screen's edge.
        drag(part(widget, "titlebar"), QPoint(1600, 80), {QPoint(-200, 80)});
        QCOMPARE(widget->pos(), QPoint(-300, 60));
    }

    // The folder starts without a settings file, so the saved x can only come from this click.
    void a_click_on_the_title_bar_saves_without_moving() {
        start_widget();
        drag(part(widget, "titlebar"), QPoint(1600, 80), {});
        QCOMPARE(widget->pos(), QPoint(1500, 60));
        QTRY_VERIFY(saved().contains("\"x\": 1500,"));
    }

    void a_title_button_never_drags() {
        start_widget();
        const QPoint from = global_middle(part<QAbstractButton>(widget, "page_button"));
        drag(part<QAbstractButton>(widget, "page_button"), from, {from + QPoint(50, 20)});
        QCOMPARE(widget->pos(), QPoint(1500, 60));
        // The event says that the left button is held, so the bar must go by a press it has seen
        // itself, not by the button state of the move.
        send_mouse(part(widget, "titlebar"), QEvent::MouseMove, QPoint(0, 0));  // no press recorded
        QCOMPARE(widget->pos(), QPoint(1500, 60));
    }

    void double_click_on_the_amount_opens_the_settings_downwards() {
        start_widget();
        // High enough for the taller page: 100 + 424 ends at 524, so the window grows by 172 px
        // downwards and its top stays.
        widget->move(200, 100);
        QTest::mouseDClick(part<AmountCanvas>(widget, "amount_canvas"), Qt::LeftButton);
        QCOMPARE(widget->geometry(), QRect(200, 100, 390, 424));
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "返回");
        QVERIFY(part(widget, "settings_page")->isVisible());
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->geometry(), QRect(200, 100, 390, 252));
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "设置");
        QVERIFY(part<AmountCanvas>(widget, "amount_canvas")->isVisible());
    }

    // The settings page is 424 px high, so on a 1080-px screen its top can be at 656 at the
    // lowest. From 600 it ends at 1024 and fits; from 700 it would end at 1124 and rises by 44.
    void the_settings_page_rises_above_the_bottom_of_its_screen_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QPoint>("settings_place");
        QTest::newRow("it fits: nothing moves") << QPoint(200, 600) << QPoint(200, 600);
        QTest::newRow("below the bottom: up just enough") << QPoint(200, 700) << QPoint(200, 656);
        QTest::newRow("on the left-hand screen") << QPoint(-1000, 900) << QPoint(-1000, 656);
    }
    // The main page's place stays the saved one, and the main page returns to it.
    void the_settings_page_rises_above_the_bottom_of_its_screen() {
        QFETCH(QPoint, place);
        QFETCH(QPoint, settings_place);
        start_widget(
            QStringLiteral("{\"x\": %1, \"y\": %2}").arg(place.x()).arg(place.y()).toUtf8());
        QCOMPARE(widget->pos(), place);
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->geometry(), QRect(settings_place, QSize(390, 424)));
        // An edit that makes the widget save while the page may stand lifted: the file must get
        // the main page's place, not the one on the screen.
        part<TextVariable>(widget, "salary_var")->set("8000");
        const QByteArray place_text =
            QStringLiteral("\"x\": %1,\n  \"y\": %2,").arg(place.x()).arg(place.y()).toUtf8();
        // The starting file has x and y on one line, so this text with its line break matches only
        // a file the widget has written since.
        QTRY_VERIFY2(saved().contains(native_text(place_text)), saved().constData());
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->geometry(), QRect(place, QSize(390, 252)));
    }

    // A hand edit of the place while the settings page is open is the main page's new place;
    // the settings page stands there by the same rule as when it opens there.
    void a_hand_edited_place_on_the_settings_page_keeps_it_on_the_screen_data() {
        // `place` is where the widget starts, `hand_edit` the JSON members changed in the file,
        // `main_place` what is then saved and returned to, and `settings_place` where the open
        // page stands.
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QByteArray>("hand_edit");
        QTest::addColumn<QPoint>("main_place");
        QTest::addColumn<QPoint>("settings_place");
        QTest::newRow("not lifted, moved low")
            << QPoint(200, 600) << QByteArray("\"y\": 900") << QPoint(200, 900) << QPoint(200, 656);
        // Only x is edited: y stays the main page's 700, not the 656 at which the lifted page
        // stands.
        QTest::newRow("lifted, moved across")
            << QPoint(200, 700) << QByteArray("\"x\": 400") << QPoint(400, 700) << QPoint(400, 656);
        QTest::newRow("lifted, moved where it fits")
            << QPoint(200, 700) << QByteArray("\"x\": 300, \"y\": 500") << QPoint(300, 500)
            << QPoint(300, 500);
        QTest::newRow("lifted, moved to the left-hand screen")
            << QPoint(200, 700) << QByteArray("\"x\": -1000, \"y\": 800") << QPoint(-1000, 800)
            << QPoint(-1000, 656);
    }
    void a_hand_edited_place_on_the_settings_page_keeps_it_on_the_screen() {
        QFETCH(QPoint, place);
        QFETCH(QByteArray, hand_edit);
        QFETCH(QPoint, main_place);
        QFETCH(QPoint, settings_place);
        start_widget(
            QStringLiteral("{\"x\": %1, \"y\": %2}").arg(place.x()).arg(place.y()).toUtf8());
        part<QAbstractButton>(widget, "page_button")->click();
        // Repeats the starting place and appends the edit, for example {"x": 200, "y": 700, "x":
        // 400}, which reads as 400, 700.
        QByteArray edited =
            QStringLiteral("{\"x\": %1, \"y\": %2, ").arg(place.x()).arg(place.y()).toUtf8();
        // The later member of a name wins.
        edited += hand_edit + '}';
        write_file(settings_path(), edited);
        // The widget notices the changed file in its own time, so the new place is waited for.
        QTRY_COMPARE(widget->pos(), settings_place);
        QCOMPARE(widget->geometry(), QRect(settings_place, QSize(390, 424)));
        part<TextVariable>(widget, "salary_var")->set("8000");
        const QByteArray place_text = QStringLiteral("\"x\": %1,\n  \"y\": %2,")
                                          .arg(main_place.x())
                                          .arg(main_place.y())
                                          .toUtf8();
        QTRY_VERIFY2(saved().contains(native_text(place_text)), saved().constData());
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->geometry(), QRect(main_place, QSize(390, 252)));
    }

    // With a height of 424 and an area ending at 760, the lowest top is 336. That window ends
    // exactly on the edge, which still counts as fitting.
    void a_window_rises_to_fit_but_never_above_the_free_area_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("fitted");
        // An 800-px screen with a 40-px panel at its bottom.
        const QRect above_a_panel(0, 0, 1280, 760);
        QTest::newRow("fits") << 300 << above_a_panel << 300;
        QTest::newRow("bottom on the edge") << 336 << above_a_panel << 336;
        QTest::newRow("one pixel below") << 337 << above_a_panel << 336;
        QTest::newRow("parked low") << 540 << above_a_panel << 336;
        // Rising to fit would put the top at 400 - 424 = -24, above the area, so the area's own
        // top wins and the bottom hangs over.
        QTest::newRow("area lower than the window: its top")
            << 540 << QRect(0, 100, 1280, 300) << 100;
        // The function only lifts: a window that starts above the area is not pulled down into it.
        QTest::newRow("above the area already: left alone") << -50 << above_a_panel << -50;
    }
    void a_window_rises_to_fit_but_never_above_the_free_area() {
        QFETCH(int, top);
        QFETCH(QRect, area);
        QFETCH(int, fitted);
        QCOMPARE(top_within(top, 424, area), fitted);
    }

    // A drag ends the link to the place before the lift: the main page opens at 556, where the
    // settings page was left, and not at the old 700.
    void a_settings_page_moved_by_hand_keeps_its_new_place() {
        start_widget("{\"x\": 200, \"y\": 700}");
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->pos(), QPoint(200, 656));
        // Taken after the page has been lifted, since the global point depends on where the window
        // stands now.
        const QPoint grip = part(widget, "titlebar")->mapToGlobal(QPoint(150, 23));
        drag(part(widget, "titlebar"), grip, {grip + QPoint(0, -100)});
        QCOMPARE(widget->pos(), QPoint(200, 556));
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->geometry(), QRect(200, 556, 390, 252));
        QTRY_VERIFY(saved().contains(native_text("\"x\": 200,\n  \"y\": 556,")));
    }

    void escape_in_a_field_goes_back_to_the_main_page() {
        start_widget();
        part<QAbstractButton>(widget, "page_button")->click();
        auto *field = part(widget, "fields")->findChildren<SettingsField *>().at(1);
        field->setFocus();
        QTest::keyClicks(field, "5");
        // Leaves the page without undoing the edit: the typed 5 stays behind the default 21.75.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(widget->size(), QSize(390, 252));
        QCOMPARE(part<TextVariable>(widget, "workdays_var")->value(), "21.755");
        // Escape must be used up by the field; if it also reached the main page's handling, the
        // widget would close.
        QVERIFY(widget);
    }

    void escape_on_the_main_page_saves_and_closes() {
        start_widget();
        part<TextVariable>(widget, "salary_var")->set("7000");
        QTest::keyClick(widget, Qt::Key_Escape);
        // Checked without waiting: on closing, the save is written before the key press returns,
        // not after the usual delay.
        QVERIFY(saved().contains("\"monthly_salary\": \"7000\","));
        // The widget is deleted later, from the event loop, so this one has to be polled.
        QTRY_VERIFY(widget.isNull());
    }

    void the_pin_button_flips_the_on_top_state_in_place() {
        start_widget();
        // Changing window flags through QWidget can recreate and hide the window. An equal id
        // after the click shows that the flag was changed on the existing one.
        const WId native = widget->winId();
        part<QAbstractButton>(widget, "pin_button")->click();
        QVERIFY(!on_top());
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "普通");
        QCOMPARE(widget->winId(), native);  // neither recreated nor hidden
        QVERIFY(widget->isVisible());
        // Waiting here keeps the two saves apart; a second click within the delay could leave a
        // single save with the last state. "topmost" is the file's last member, with no line break
        // after the brace.
        QTRY_VERIFY(saved().endsWith(native_text("\"topmost\": false\n}")));
        part<QAbstractButton>(widget, "pin_button")->click();
        QVERIFY(on_top());
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "置顶");
        QTRY_VERIFY(saved().endsWith(native_text("\"topmost\": true\n}")));
    }
};

// Returns 2 when the screen layout cannot be written, as the expected places mean nothing without
// it.
int main(int argc, char *argv[]) {
    // Beside the suite, so that a relative path reaches it: the platform's arguments are split at
    // ':', which a Windows drive letter holds.
    QTemporaryDir config(QStringLiteral("screens-XXXXXX"));
    QFile screens(config.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly) || screens.write(SCREENS) < 0) {
        return 2;
    }
    // Flushes the buffered text to the disk, for the platform reads the file while the application
    // is being made.
    screens.close();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" +
                QDir::current().relativeFilePath(screens.fileName()).toLocal8Bit());
    // Made after the variable is set, because Qt picks its platform here, and declared after
    // `config`, so that the folder outlives the application.
    QApplication app(argc, argv);
    set_up_application();
    TestWindowBehaviour test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_behaviour.moc"
