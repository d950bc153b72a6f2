// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include <limits>

#include "engine/money_text.h"

// Checks the text made from money amounts and from progress fractions, as exact strings, so sign,
// grouping and decimals all count. Each slot ending in _data fills a table, and Qt Test then runs
// the slot of the same name once per row, which fetches its columns by name and compares. The rows
// pin rounding to the value the double holds, not to the decimal written in the source, with exact
// ties going to the even digit.
class TestMoneyText : public QObject {
    Q_OBJECT

  private slots:
    void amount_text_data();
    void amount_text();
    void amount_text_fits_the_largest_double();
    void percent_text_data();
    void percent_text();
};

void TestMoneyText::amount_text_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("0") << 0.0 << "¥0.00";
    // Negative zero drops its sign, while -0.001 further down keeps it although it also rounds to
    // zero.
    QTest::newRow("-0.0") << -0.0 << "¥0.00";
    QTest::newRow("0.005, stored just above") << 0.005 << "¥0.01";
    QTest::newRow("0.015, stored just below") << 0.015 << "¥0.01";
    QTest::newRow("0.125, tie to even") << 0.125 << "¥0.12";
    QTest::newRow("0.375, tie to even") << 0.375 << "¥0.38";
    QTest::newRow("2.675, stored just below") << 2.675 << "¥2.67";
    // Rounding carries into a new digit, so the comma has to be placed after rounding: 999.995
    // becomes 1000.00 and then 1,000.00.
    QTest::newRow("999.995, stored just above") << 999.995 << "¥1,000.00";
    QTest::newRow("100") << 100.0 << "¥100.00";
    QTest::newRow("1234.5") << 1234.5 << "¥1,234.50";
    QTest::newRow("123456.7") << 123456.7 << "¥123,456.70";
    QTest::newRow("1234567.891") << 1234567.891 << "¥1,234,567.89";
    QTest::newRow("10000 / 21.75") << 10000 / 21.75 << "¥459.77";
    QTest::newRow("1e20") << 1e20 << "¥100,000,000,000,000,000,000.00";
    QTest::newRow("-1234.5") << -1234.5 << "¥-1,234.50";
    QTest::newRow("-0.001") << -0.001 << "¥-0.00";
    QTest::newRow("infinity") << infinity << "¥inf";
    // The sign of a not-a-number is dropped, and like infinity it gets neither decimals nor
    // grouping.
    QTest::newRow("negative not-a-number") << -std::numeric_limits<double>::quiet_NaN() << "¥nan";
}

void TestMoneyText::amount_text() {
    QFETCH(double, value);
    QFETCH(QString, text);

    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(QString::fromStdString(::amount_text(value)), text);
}

void TestMoneyText::amount_text_fits_the_largest_double() {
    const QString text = QString::fromStdString(::amount_text(std::numeric_limits<double>::max()));
    // 309 integer digits in 103 groups.
    QCOMPARE(text.size(), 1 + 309 + 102 + 3);
    // 309 divides by 3, so the first group is a full one, 179.
    QVERIFY(text.startsWith("¥179,769,313,486,231,570,"));
    QVERIFY(text.endsWith(",368.00"));
}

void TestMoneyText::percent_text_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("text");

    // Here the tie is judged on the product with 100: 0.0025 gives 0.25, which goes to the even
    // 0.2, and 0.0075 gives 0.75, which goes to 0.8.
    QTest::newRow("0") << 0.0 << "0.0%";
    QTest::newRow("0.0025, exact tie to even") << 0.0025 << "0.2%";
    QTest::newRow("0.0075, exact tie to even") << 0.0075 << "0.8%";
    QTest::newRow("0.12345") << 0.12345 << "12.3%";
    QTest::newRow("0.4235, product just above") << 0.4235 << "42.4%";
    QTest::newRow("0.5") << 0.5 << "50.0%";
    QTest::newRow("0.99949") << 0.99949 << "99.9%";
    QTest::newRow("0.9995, product just above") << 0.9995 << "100.0%";
    QTest::newRow("0.99996") << 0.99996 << "100.0%";
    QTest::newRow("1") << 1.0 << "100.0%";
}

void TestMoneyText::percent_text() {
    QFETCH(double, progress);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(::percent_text(progress)), text);
}

// The class is declared in a .cpp file, so the moc output has to be included below it for the
// slots to be found.
QTEST_APPLESS_MAIN(TestMoneyText)
#include "tst_money_text.moc"
