// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include <cmath>

#include "display/sparkle_rules.h"

namespace {

// Six decimals, as the figures are given.
bool near(double actual, double expected, double tolerance = 5e-7) {
    // The default tolerance is half a unit of the sixth decimal, so a value that rounds to the
    // given figure passes.
    return std::abs(actual - expected) <= tolerance;
}

// A run of frames with both ends included: {18, 27} covers ten frames.
struct Window {
    int first;
    int last;
};

}  // namespace

Q_DECLARE_METATYPE(QList<Window>)

class TestSparkleRules : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls the slot ending in _data first, then the slot of the same name once for each
    // row; a slot without such a partner runs once.
    void worked_frame_data();
    void worked_frame();
    void star_outline_of_sparkle_one_in_the_worked_frame();
    void hidden_only_in_their_windows_data();
    void hidden_only_in_their_windows();
    void colour_thresholds_are_strict_data();
    void colour_thresholds_are_strict();
    void visibility_thresholds_are_strict_data();
    void visibility_thresholds_are_strict();
    void a_star_stays_within_its_reach_data();
    void a_star_stays_within_its_reach();
};

void TestSparkleRules::worked_frame_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("pulse");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("visible");

    // Row names count from 1, the index from 0. The pulse 0.149438 lies between -0.25 and 0.55,
    // which gives colour 1. Row 6, at -0.303542, drops to colour 0 but stays visible, being still
    // above -0.72.
    QTest::newRow("1") << 0 << 0.149438 << 3.032191 << 30.224696 << 34.0 << 1 << true;
    QTest::newRow("2") << 1 << 0.992713 << 2.895992 << 70.459252 << 66.0 << 2 << true;
    QTest::newRow("3") << 2 << 0.381661 << 2.159914 << 23.090998 << 101.0 << 1 << true;
    QTest::newRow("4") << 3 << 0.751280 << 2.763204 << 70.775883 << 259.0 << 2 << true;
    QTest::newRow("5") << 4 << 0.836899 << 3.310294 << 28.170536 << 293.0 << 2 << true;
    QTest::newRow("6") << 5 << -0.303542 << 1.883052 << 57.385349 << 323.0 << 0 << true;
}

// Frame 1 on the laid-out canvas, 354 px wide.
void TestSparkleRules::worked_frame() {
    QFETCH(int, index);
    QFETCH(double, pulse);
    QFETCH(double, size);
    QFETCH(double, y);
    QFETCH(double, x);
    QFETCH(int, colour);
    QFETCH(bool, visible);

    const auto i = static_cast<std::size_t>(index);
    const display::SparkleState state =
        display::sparkle_state(display::sparkle_specs[i], i, 1, 177);
    QVERIFY2(near(state.pulse, pulse), qPrintable(QString::number(state.pulse, 'f', 6)));
    QVERIFY2(near(state.size, size), qPrintable(QString::number(state.size, 'f', 6)));
    QVERIFY2(near(state.y, y), qPrintable(QString::number(state.y, 'f', 6)));
    // QCOMPARE allows doubles only a tiny relative error. That suits x, which is a whole number
    // here, but would reject the figures above, which are rounded to six decimals.
    QCOMPARE(state.x, x);
    QCOMPARE(state.colour_index, static_cast<std::size_t>(colour));
    QCOMPARE(state.visible, visible);
}

void TestSparkleRules::star_outline_of_sparkle_one_in_the_worked_frame() {
    const display::SparkleState state =
        display::sparkle_state(display::sparkle_specs[0], 0, 1, 177);
    const display::StarPoints points = display::_star_points(state.x, state.y, state.size);
    // Eight corners as x, y pairs, clockwise from the top tip, with tips and inner corners in
    // turn. At size 3.032191 a tip lies 2.2 sizes or 6.6708 from the centre, so the top is at
    // 30.2247 - 6.6708 = 23.5539. An inner corner is 0.55 sizes or 1.6677 away in both x and y: 34
    // + 1.6677 = 35.6677.
    const display::StarPoints expected{34,      23.5539, 35.6677, 28.5570, 40.6708, 30.2247,
                                       35.6677, 31.8924, 34,      36.8955, 32.3323, 31.8924,
                                       27.3292, 30.2247, 32.3323, 28.5570};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The expected coordinates have four decimals, hence the wider tolerance.
        QVERIFY2(near(points[i], expected[i], 5e-5),
                 qPrintable(QString("coordinate %1 is %2").arg(i).arg(points[i], 0, 'f', 6)));
    }
}

void TestSparkleRules::hidden_only_in_their_windows_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<Window>>("hidden");

    QTest::newRow("1") << 0 << QList<Window>{};
    // An odd index goes out for ten frames in each pulse, and the second window opens 42 frames
    // after the first: 18 + 42 = 60. The even ones have an empty list, so they must show in every
    // frame tested.
    QTest::newRow("2") << 1 << QList<Window>{{18, 27}, {60, 69}};
    QTest::newRow("3") << 2 << QList<Window>{};
    QTest::newRow("4") << 3 << QList<Window>{{22, 31}, {64, 73}};
    QTest::newRow("5") << 4 << QList<Window>{};
    QTest::newRow("6") << 5 << QList<Window>{{5, 14}, {47, 56}};
}

void TestSparkleRules::hidden_only_in_their_windows() {
    QFETCH(int, index);
    QFETCH(QList<Window>, hidden);

    const auto i = static_cast<std::size_t>(index);
    // Up to the start of the third pulse, about frame 84.
    for (int tick = 1; tick <= 80; ++tick) {
        const bool in_window = std::any_of(hidden.begin(), hidden.end(), [tick](Window window) {
            return tick >= window.first && tick <= window.last;
        });
        const display::SparkleState state =
            display::sparkle_state(display::sparkle_specs[i], i, tick, 177);
        // Tests both directions at once: hidden inside a window, visible outside. Sparkle 2 must
        // still show in frame 17 and be gone in frame 18.
        QVERIFY2(state.visible != in_window, qPrintable(QString("frame %1").arg(tick)));
    }
}

void TestSparkleRules::colour_thresholds_are_strict_data() {
    QTest::addColumn<double>("pulse");
    QTest::addColumn<int>("colour");

    QTest::newRow("top") << 1.0 << 2;
    QTest::newRow("just above 0.55") << 0.5500001 << 2;
    // A pulse exactly on a threshold takes the lower colour; only a value above it gets the higher
    // one.
    QTest::newRow("0.55") << 0.55 << 1;
    QTest::newRow("just above -0.25") << -0.2499999 << 1;
    QTest::newRow("-0.25") << -0.25 << 0;
    QTest::newRow("bottom") << -1.0 << 0;
}

void TestSparkleRules::colour_thresholds_are_strict() {
    QFETCH(double, pulse);
    QFETCH(int, colour);

    QCOMPARE(display::sparkle_colour_index(pulse), static_cast<std::size_t>(colour));
}

void TestSparkleRules::visibility_thresholds_are_strict_data() {
    QTest::addColumn<double>("pulse");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("visible");

    QTest::newRow("odd, just above -0.72") << -0.7199999 << 1 << true;
    QTest::newRow("odd, -0.72") << -0.72 << 1 << false;
    QTest::newRow("odd, bottom") << -1.0 << 5 << false;
    // The threshold counts for odd indices only: an even one stays visible down to the lowest
    // pulse.
    QTest::newRow("even, -0.72") << -0.72 << 2 << true;
    QTest::newRow("even, bottom") << -1.0 << 0 << true;
}

void TestSparkleRules::visibility_thresholds_are_strict() {
    QFETCH(double, pulse);
    QFETCH(int, index);
    QFETCH(bool, visible);

    QCOMPARE(display::sparkle_visible(pulse, static_cast<std::size_t>(index)), visible);
}

void TestSparkleRules::a_star_stays_within_its_reach_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("center_x");

    for (int index = 0; index < 6; ++index) {
        // 177.5 is the centre of an odd width, 355, and 0.5 that of a width of 1, so the reach
        // must also hold for centres between whole pixels.
        for (const double center_x : {177.0, 177.5, 0.5}) {
            QTest::addRow("sparkle %d, centre %g", index + 1, center_x) << index << center_x;
        }
    }
}

// Through many cycles of pulse and sway every corner stays inside the reach. The star does not
// sway sideways, so its side points come close to the reach's sides; pulse and sway peak in
// different frames, so the height is a bound that a star need not reach.
void TestSparkleRules::a_star_stays_within_its_reach() {
    QFETCH(int, index);
    QFETCH(double, center_x);

    const auto i = static_cast<std::size_t>(index);
    const display::SparkleSpec &row = display::sparkle_specs[i];
    const QRectF reach = display::sparkle_reach(row, center_x);
    QRectF reached;
    for (std::int64_t tick = 1; tick <= 5000; ++tick) {
        const display::SparkleState state = display::sparkle_state(row, i, tick, center_x);
        const display::StarPoints points = display::_star_points(state.x, state.y, state.size);
        for (std::size_t k = 0; k < points.size(); k += 2) {
            const double x = points[k];
            const double y = points[k + 1];
            QVERIFY2(
                x >= reach.left() && x <= reach.right() && y >= reach.top() && y <= reach.bottom(),
                qPrintable(QString("frame %1: (%2, %3)").arg(tick).arg(x).arg(y)));
            // Uniting with a null QRectF, one without width and height, changes nothing, so a bare
            // corner would be lost. The added 1e-9 makes it count and is far below the margins
            // checked afterwards.
            reached |= QRectF(QPointF(x, y), QSizeF(0, 0)).adjusted(0, 0, 1e-9, 1e-9);
        }
    }
    // The loop shows that the reach is large enough; these margins show that it is not much too
    // large, which containment alone would let pass.
    QVERIFY(reached.left() - reach.left() < 0.01);
    QVERIFY(reach.right() - reached.right() < 0.01);
    QVERIFY(reached.top() - reach.top() < 2.5);
    QVERIFY(reach.bottom() - reached.bottom() < 2.5);
}

QTEST_GUILESS_MAIN(TestSparkleRules)
#include "tst_sparkle_rules.moc"
