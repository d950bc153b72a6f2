// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "display/amount_rules.h"
#include "style/palette.h"

namespace {

// Checks three rules for showing the amount: the type size for a text's length, the horizontal
// centre for a width, and the shade for a shimmer value or an animation frame. Tables supply the
// inputs and expected results, and the checks pass them to the `display` functions. Shades are
// compared as QString, which this helper makes from the palette's plain ASCII hex text, so that a
// failure prints both colours.
QString name(std::string_view colour) {
    return QString::fromLatin1(colour.data(), static_cast<qsizetype>(colour.size()));
}

}  // namespace

// Qt Test pairs slots by name: the one ending in `_data` fills the table, and its partner runs
// once per row. Rename both together, or QFETCH finds no data.
class TestAmountRules : public QObject {
    Q_OBJECT

  private slots:
    void font_size_steps_by_characters_data();
    void font_size_steps_by_characters();
    void center_x_data();
    void center_x();
    void shade_by_frame_data();
    void shade_by_frame();
    void shade_thresholds_are_strict_data();
    void shade_thresholds_are_strict();
};

void TestAmountRules::font_size_steps_by_characters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");

    // The rows stand on both sides of each step: 10 characters still give 36 points, 11 to 13 give
    // 31, and 14 give 26. The yen sign, commas and point count too.
    QTest::newRow("error text, 3") << "¥--" << 36;
    QTest::newRow("5") << "¥0.00" << 36;
    QTest::newRow("10") << "¥99,999.99" << 36;
    QTest::newRow("11") << "¥100,000.00" << 31;
    QTest::newRow("13") << "¥9,999,999.99" << 31;
    QTest::newRow("14") << "¥10,000,000.00" << 26;
    // Characters, not UTF-16 units: the two-unit musical G clef counts once.
    QTest::newRow("10 characters in 11 units") << QString::fromUtf8("¥99,999.9\U0001D11E") << 36;
}

void TestAmountRules::font_size_steps_by_characters() {
    QFETCH(QString, text);
    QFETCH(int, points);

    QCOMPARE(display::amount_font_size(text), points);
}

void TestAmountRules::center_x_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("center_x");

    QTest::newRow("laid out") << 354 << 177.0;
    // An odd width keeps its half pixel, which integer division would lose.
    QTest::newRow("odd width") << 355 << 177.5;
    QTest::newRow("not laid out yet") << 1 << 0.5;
    // Width 0 gives the same centre as width 1, so the result stays above zero before layout.
    QTest::newRow("zero") << 0 << 0.5;
}

void TestAmountRules::center_x() {
    QFETCH(int, width);
    QFETCH(double, center_x);

    QCOMPARE(display::amount_center_x(width), center_x);
}

void TestAmountRules::shade_by_frame_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("shade");

    const auto row = [](int first, int last, std::string_view shade) {
        QTest::addRow("frames %d to %d", first, last) << first << last << name(shade);
    };
    // The ranges join without gap or overlap from frame 1 to 110, and gold stands between the
    // light and low shades at each change.
    row(1, 4, COLORS.gold);
    row(5, 23, COLORS.gold_light);
    row(24, 32, COLORS.gold);
    row(33, 52, SHIMMER_LOW);
    row(53, 62, COLORS.gold);
    row(63, 80, COLORS.gold_light);
    row(81, 89, COLORS.gold);
    row(90, 110, SHIMMER_LOW);
}

void TestAmountRules::shade_by_frame() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, shade);

    // Both ends are included. The first wrong frame ends the row, and the failure names the row's
    // range, not the frame.
    for (int tick = first; tick <= last; ++tick) {
        QCOMPARE(name(display::amount_shade(display::shimmer_at(tick))), shade);
    }
}

void TestAmountRules::shade_thresholds_are_strict_data() {
    QTest::addColumn<double>("shimmer");
    QTest::addColumn<QString>("shade");

    QTest::newRow("top") << 1.0 << name(COLORS.gold_light);
    QTest::newRow("just above 0.76") << 0.7600001 << name(COLORS.gold_light);
    // A value exactly on a threshold takes the darker shade: 0.76 is gold and 0.28 is low, while a
    // ten-millionth more lifts either to the next shade.
    QTest::newRow("0.76") << 0.76 << name(COLORS.gold);
    QTest::newRow("just above 0.28") << 0.2800001 << name(COLORS.gold);
    QTest::newRow("0.28") << 0.28 << name(SHIMMER_LOW);
    QTest::newRow("bottom") << 0.0 << name(SHIMMER_LOW);
}

void TestAmountRules::shade_thresholds_are_strict() {
    QFETCH(double, shimmer);
    QFETCH(QString, shade);

    QCOMPARE(name(display::amount_shade(shimmer)), shade);
}

QTEST_GUILESS_MAIN(TestAmountRules)
#include "tst_amount_rules.moc"
