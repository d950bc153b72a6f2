// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "display/amount_band.h"
#include "display/amount_canvas.h"
#include "display/amount_rules.h"
#include "display/progress_canvas.h"
#include "display/sparkle_rules.h"
#include "style/style.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"

// The amount display of the widget, seen through the items on its two canvases: the glow copies
// are text items 0 to 7, the amount is text item 8, the sparkles are polygons 0 to 5, the track
// and the fill are lines 0 and 1 (their creation order).
namespace {

// Also the number of glow copies, so the loops that run `k` up to AMOUNT visit the copies and stop
// short of the amount itself.
constexpr std::size_t AMOUNT = 8;
constexpr std::size_t TRACK = 0;
constexpr std::size_t FILL = 1;

// Where the rules put every sparkle in frame `tick`, or what differs.
QString sparkles_off_the_rules(const AmountCanvas &canvas, std::int64_t tick, double center_x) {
    // An empty result means agreement. Tests compare it with QString(), so that a failure prints
    // which sparkle differs. `tick` and `center_x` must be those of the frame now on the canvas.
    for (std::size_t i = 0; i < display::sparkle_specs.size(); ++i) {
        const display::SparkleState state =
            display::sparkle_state(display::sparkle_specs[i], i, tick, center_x);
        const PolygonItem &star = canvas.polygons()[i];
        if (star.points != display::_star_points(state.x, state.y, state.size)) {
            return QString("sparkle %1 misplaced in frame %2").arg(i + 1).arg(tick);
        }
        if (star.fill != qcolor(display::sparkle_palette[state.colour_index]) ||
            star.visible != state.visible) {
            return QString("sparkle %1 miscoloured in frame %2").arg(i + 1).arg(tick);
        }
    }
    return {};
}

// Names the first text item that is away from its place, or gives an empty string: the amount
// belongs on the centre itself, each glow copy at its own offset from it.
QString texts_off_centre(const AmountCanvas &canvas, double center_x) {
    for (std::size_t k = 0; k < display::GLOW_OFFSETS.size(); ++k) {
        const QPointF expected(center_x + display::GLOW_OFFSETS[k].dx,
                               display::AMOUNT_CENTER_Y + display::GLOW_OFFSETS[k].dy);
        if (canvas.texts()[k].position != expected) {
            return QString("glow copy %1 off its offset").arg(k + 1);
        }
    }
    if (canvas.texts()[AMOUNT].position != QPointF(center_x, display::AMOUNT_CENTER_Y)) {
        return "amount off centre";
    }
    return {};
}

}  // namespace

// Each test builds its widget through start(), with a clock that reads `now` at every call. A test
// moves time by assigning to `now`, and the widget sees it the next time it asks.
class TestAmountDisplay : public QObject {
    Q_OBJECT

    Moment now;
    std::unique_ptr<QTemporaryDir> settings_root;
    QPointer<Coinhaven> widget;

    // Shown but not yet run by the event loop: still in the first frame, already laid out.
    void start(Moment at) {
        now = at;
        widget =
            new Coinhaven(SettingsLocations::under(settings_root->path()), [this] { return now; });
        widget->show();
    }
    const AmountCanvas &amount() const { return *part<AmountCanvas>(widget, "amount_canvas"); }
    const std::vector<LineItem> &bar() const {
        return part<ProgressCanvas>(widget, "progress_canvas")->lines();
    }

  private slots:
    // The widget is left to start(), because the tests begin at different moments; the new folder
    // keeps settings saved in one test out of the next.
    void init() { settings_root = std::make_unique<QTemporaryDir>(); }
    void cleanup() { delete widget; }

    // Nothing here may run the event loop before the checks, or the tick could move past 1. The
    // canvas is 354 wide, which puts the centre at 354 / 2 = 177, the value used in the other
    // tests.
    void the_first_frame_laid_out_is_the_worked_frame() {
        start(make_moment(2026, 12, 14, 13, 30));
        QCOMPARE(widget->animation_tick(), 1);
        QCOMPARE(amount().width(), 354);
        QCOMPARE(sparkles_off_the_rules(amount(), 1, 177), QString());
        const PolygonItem &first = amount().polygons()[0];
        QCOMPARE(first.points[0], 34.0);
        // The expected figure is given to four decimals, so the tolerance is half a unit of the
        // last one.
        QVERIFY(std::abs(first.points[1] - 23.5539) < 5e-5);
        QCOMPARE(amount().texts()[AMOUNT].fill, qcolor(COLORS.gold));
    }

    void the_amount_is_centred_over_its_glow() {
        start(make_moment(2026, 12, 14, 13, 30));
        QCOMPARE(texts_off_centre(amount(), 177), QString());
        // Written out as numbers, so that the offsets themselves are pinned and not just their
        // use: with the centre at 177, the first copy lies 2 to the left and the last one 1 to the
        // right.
        QCOMPARE(amount().texts().front().position, QPointF(175, 48));
        QCOMPARE(amount().texts()[7].position, QPointF(178, 49));
        for (std::size_t k = 0; k < AMOUNT; ++k) {
            QCOMPARE(amount().texts()[k].fill, qcolor(COLORS.gold_deep));
        }
    }

    void a_resize_recentres_without_advancing_the_animation_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("center_x");

        QTest::newRow("narrower") << 300 << 150.0;
        QTest::newRow("one pixel") << 1 << 0.5;
        // No width is centred as if it were one pixel: 1 / 2 = 0.5.
        QTest::newRow("no width") << 0 << 0.5;
    }

    void a_resize_recentres_without_advancing_the_animation() {
        QFETCH(int, width);
        QFETCH(double, center_x);

        start(make_moment(2026, 12, 14, 13, 30));
        QTRY_VERIFY(widget->animation_tick() >= 3);
        const std::int64_t tick = widget->animation_tick();
        const std::vector<PolygonItem> before = amount().polygons();
        // The event loop does not run from reading the tick to the end of the test, so no timer
        // can bring a new frame, and a changed tick could only come from the resize.
        part<AmountBand>(widget, "amount_band")->resize(width, AmountCanvas::HEIGHT);
        QCOMPARE(widget->animation_tick(), tick);
        QCOMPARE(texts_off_centre(amount(), center_x), QString());
        QCOMPARE(sparkles_off_the_rules(amount(), tick, center_x), QString());
        for (std::size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(amount().polygons()[i].fill, before[i].fill);
            QCOMPARE(amount().polygons()[i].visible, before[i].visible);
        }
    }

    void every_frame_follows_the_rules() {
        start(make_moment(2026, 12, 14, 13, 30));
        // Past the first hide windows of sparkles 6 and 2 and two changes of shade.
        for (std::int64_t frame = 2; frame <= 26; ++frame) {
            QTRY_VERIFY_WITH_TIMEOUT(widget->animation_tick() >= frame, 10000);
            // Read again after the wait, since a slow machine may already be past `frame`; the
            // checks then use the frame really shown.
            const std::int64_t tick = widget->animation_tick();
            QCOMPARE(sparkles_off_the_rules(amount(), tick, 177), QString());
            QCOMPARE(amount().texts()[AMOUNT].fill,
                     qcolor(display::amount_shade(display::shimmer_at(tick))));
            for (std::size_t k = 0; k < AMOUNT; ++k) {
                QCOMPARE(amount().texts()[k].fill, qcolor(COLORS.gold_deep));
            }
        }
    }

    // From tick 1 to tick 11 there are ten intervals. 80 ms less 5 % is 76 ms, and with 20 ms of
    // slack the bound is 10 * 76 - 20 = 740 ms. Without an upper bound, a busy machine does not
    // fail the test.
    void each_frame_is_armed_80_ms_after_the_last() {
        start(make_moment(2026, 12, 14, 13, 30));
        QElapsedTimer elapsed;
        elapsed.start();
        QTRY_VERIFY_WITH_TIMEOUT(widget->animation_tick() >= 11, 10000);
        // Ten frames; a coarse timer may fire up to 5 % early.
        QVERIFY2(elapsed.elapsed() >= 10 * 76 - 20, qPrintable(QString::number(elapsed.elapsed())));
    }

    void a_new_text_reaches_all_nine_items_in_its_size_step_data() {
        QTest::addColumn<Moment>("at");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");

        const Moment mid_shift = make_moment(2026, 12, 14, 13, 30);
        const Moment last_minute = make_moment(2026, 12, 14, 17, 59);
        QTest::newRow("before the shift, as created") << make_moment(2026, 12, 14, 8, 0) << "10000"
                                                      << "¥0.00" << 36;
        // 10000 over 21.75 workdays is 459.77 a day, and 13:30 is half of the shift from 09:00 to
        // 18:00: 229.885, shown as 229.89.
        QTest::newRow("mid-shift") << mid_shift << "10000"
                                   << "¥229.89" << 36;
        QTest::newRow("invalid") << mid_shift << "abc"
                                 << "¥--" << 36;
        // At 17:59, 539 of the 540 minutes are over: 99999999 / 21.75 * 539 / 540 gives
        // 4,589,186.84. The currency sign, commas and point count towards the 13 characters; one
        // more digit leads to the next smaller size.
        QTest::newRow("13 characters") << last_minute << "99999999"
                                       << "¥4,589,186.84" << 31;
        QTest::newRow("14 characters") << last_minute << "999999999"
                                       << "¥45,891,868.83" << 26;
    }

    void a_new_text_reaches_all_nine_items_in_its_size_step() {
        QFETCH(Moment, at);
        QFETCH(QString, salary);
        QFETCH(QString, text);
        QFETCH(int, points);

        start(at);
        part<TextVariable>(widget, "salary_var")->set(salary);
        // The wait lets the event loop bring the new salary to the canvas. Once the amount has the
        // text, the glow copies must have it too, with no further wait.
        QTRY_COMPARE(amount().texts()[AMOUNT].text, text);
        for (const TextItem &item : amount().texts()) {
            QCOMPARE(item.text, text);
            QCOMPARE(item.font, money_font(points));
        }
        QCOMPARE(texts_off_centre(amount(), 177), QString());
    }

    void the_bar_shows_the_elapsed_share_data() {
        QTest::addColumn<Moment>("at");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("fill_x");

        QTest::newRow("before the shift")
            << make_moment(2026, 12, 14, 8, 0) << "10000" << false << 0.0;
        // The track runs from 6 to 334, a length of 328, so half the shift ends the fill at 6 +
        // 164 = 170.
        QTest::newRow("mid-shift") << make_moment(2026, 12, 14, 13, 30) << "10000" << true << 170.0;
        QTest::newRow("after the shift")
            << make_moment(2026, 12, 14, 19, 0) << "10000" << true << 334.0;
        QTest::newRow("invalid") << make_moment(2026, 12, 14, 13, 30) << "abc" << false << 0.0;
    }

    void the_bar_shows_the_elapsed_share() {
        QFETCH(Moment, at);
        QFETCH(QString, salary);
        QFETCH(bool, shown);
        QFETCH(double, fill_x);

        start(at);
        part<TextVariable>(widget, "salary_var")->set(salary);
        QTRY_COMPARE(bar()[FILL].visible, shown);
        QCOMPARE(bar()[TRACK].line, QLineF(6, 4, 334, 4));
        QVERIFY(bar()[TRACK].visible);
        if (shown) {
            QCOMPARE(bar()[FILL].line, QLineF(6, 4, fill_x, 4));
        }
    }

    void a_hidden_fill_returns_at_its_new_length() {
        start(make_moment(2026, 12, 14, 13, 30));
        part<TextVariable>(widget, "salary_var")->set("abc");
        QTRY_VERIFY(!bar()[FILL].visible);
        // Hiding leaves the line as it was last drawn.
        QCOMPARE(bar()[FILL].line, QLineF(6, 4, 170, 4));
        // Time moves on while the fill is hidden. 15:00 is 6 of 9 hours into the shift, so the
        // fill has to come back at about 224.67 and not at the old 170.
        now = make_moment(2026, 12, 14, 15, 0);
        part<TextVariable>(widget, "salary_var")->set("10000");
        QTRY_VERIFY(bar()[FILL].visible);
        QCOMPARE(bar()[FILL].line, QLineF(6, 4, 6 + 328.0 * 6 / 9, 4));
    }

    void a_resize_of_the_bar_redraws_it_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("track_x");
        QTest::addColumn<double>("fill_x");

        QTest::newRow("narrower") << 200 << 194.0 << 100.0;
        // The track ends 6 before the right edge, but the width counts as at least 20: 20 - 6 =
        // 14, and the fill at half the shift ends at 6 + 8 / 2 = 10.
        QTest::newRow("narrower than 20") << 12 << 14.0 << 10.0;
    }

    void a_resize_of_the_bar_redraws_it() {
        QFETCH(int, width);
        QFETCH(double, track_x);
        QFETCH(double, fill_x);

        start(make_moment(2026, 12, 14, 13, 30));
        // No wait follows, because the resize itself has to redraw both lines, with the elapsed
        // share unchanged.
        part<ProgressCanvas>(widget, "progress_canvas")->resize(width, ProgressCanvas::HEIGHT);
        QCOMPARE(bar()[TRACK].line, QLineF(6, 4, track_x, 4));
        QCOMPARE(bar()[FILL].line, QLineF(6, 4, fill_x, 4));
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestAmountDisplay)
#include "tst_amount_display.moc"
