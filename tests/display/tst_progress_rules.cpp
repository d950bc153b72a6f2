// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "display/progress_rules.h"

// Checks how a width and a progress become the two lines of the bar, the track and an optional
// fill, without opening a window. lines_data fills the table and lines runs once for each of its
// rows. An empty optional stands for no fill at all, and the registration lets that type be a
// column.
Q_DECLARE_METATYPE(std::optional<QLineF>)

class TestProgressRules : public QObject {
    Q_OBJECT

  private slots:
    void lines_data();
    void lines();
};

void TestProgressRules::lines_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QLineF>("track");
    QTest::addColumn<std::optional<QLineF>>("fill");

    const QLineF laid_out(6, 4, 334, 4);
    const std::optional<QLineF> hidden;
    QTest::newRow("nothing elapsed") << 340 << 0.0 << laid_out << hidden;
    QTest::newRow("below zero") << 340 << -0.5 << laid_out << hidden;
    QTest::newRow("just above zero")
        << 340 << 1e-9 << laid_out << std::optional(QLineF(6, 4, 6 + 328e-9, 4));
    QTest::newRow("half") << 340 << 0.5 << laid_out << std::optional(QLineF(6, 4, 170, 4));
    QTest::newRow("all") << 340 << 1.0 << laid_out << std::optional(laid_out);
    // A width below 20 counts as 20: the track ends at 20 - 6 = 14, and half its length of 8 ends
    // the fill at 10.
    QTest::newRow("narrower than 20")
        << 12 << 0.5 << QLineF(6, 4, 14, 4) << std::optional(QLineF(6, 4, 10, 4));
    QTest::newRow("not laid out yet") << 1 << 0.0 << QLineF(6, 4, 14, 4) << hidden;
}

void TestProgressRules::lines() {
    QFETCH(int, width);
    QFETCH(double, progress);
    QFETCH(QLineF, track);
    QFETCH(std::optional<QLineF>, fill);

    const display::ProgressLines lines = display::progress_lines(width, progress);
    QCOMPARE(lines.track, track);
    QCOMPARE(lines.fill.has_value(), fill.has_value());
    // A mismatch in presence has already ended the test, so neither optional is empty when it is
    // dereferenced.
    if (fill) {
        QCOMPARE(*lines.fill, *fill);
    }
}

QTEST_GUILESS_MAIN(TestProgressRules)
#include "tst_progress_rules.moc"
