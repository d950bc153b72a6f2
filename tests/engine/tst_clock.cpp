// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "engine/clock.h"

// Checks how clock times are read from text and how moments are built from calendar dates. Qt Test
// runs parse_clock() once for each row that parse_clock_data() adds, pairing the two by name.
// Rejected texts carry 0 and 0 as fillers that are not compared.
class TestClock : public QObject {
    Q_OBJECT

  private slots:
    void parse_clock_data();
    void parse_clock();
    void make_moment_carries_over_calendar_boundaries();
};

void TestClock::parse_clock_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");

    QTest::newRow("07:05") << "07:05" << true << 7 << 5;
    QTest::newRow("7:5") << "7:5" << true << 7 << 5;
    QTest::newRow("spaces around") << " 9:00 " << true << 9 << 0;
    // White space around the time is dropped, also beyond ASCII; the rows further down show that
    // inside the time it is refused.
    QTest::newRow("ideographic spaces and tab") << "\u3000\t18:00\u3000" << true << 18 << 0;
    QTest::newRow("0:0") << "0:0" << true << 0 << 0;
    QTest::newRow("23:59") << "23:59" << true << 23 << 59;
    QTest::newRow("20:00") << "20:00" << true << 20 << 0;
    // Hours end at 23, so midnight is only 0:00. The 29:00 row catches a check that looks at each
    // digit alone.
    QTest::newRow("24:00") << "24:00" << false << 0 << 0;
    QTest::newRow("29:00") << "29:00" << false << 0 << 0;
    QTest::newRow("9:60") << "9:60" << false << 0 << 0;
    QTest::newRow("seconds") << "9:00:00" << false << 0 << 0;
    QTest::newRow("no colon") << "0900" << false << 0 << 0;
    QTest::newRow("three hour digits") << "009:00" << false << 0 << 0;
    QTest::newRow("three minute digits") << "9:000" << false << 0 << 0;
    QTest::newRow("space after colon") << "9: 00" << false << 0 << 0;
    QTest::newRow("space before colon") << "9 :00" << false << 0 << 0;
    QTest::newRow("full-width colon") << "9\uff1a00" << false << 0 << 0;
    QTest::newRow("full-width digits") << "\uff19:\uff10\uff10" << false << 0 << 0;
    QTest::newRow("sign") << "+9:00" << false << 0 << 0;
    QTest::newRow("no hour") << ":00" << false << 0 << 0;
    QTest::newRow("no minute") << "9:" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestClock::parse_clock() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, hour);
    QFETCH(int, minute);

    // The `::` is needed, since the test function of the same name hides the free function here.
    const auto clock = ::parse_clock(text.toStdString());
    QCOMPARE(clock.has_value(), valid);
    // An empty optional must not be read.
    if (valid) {
        QCOMPARE(clock->hour, hour);
        QCOMPARE(clock->minute, minute);
    }
}

void TestClock::make_moment_carries_over_calendar_boundaries() {
    using std::chrono::microseconds;
    // 2024 is a leap year: one microsecond after the last of 29 February is 1 March, 00:00.
    QVERIFY(make_moment(2024, 2, 29, 23, 59, 59, 999'999) + microseconds{1} ==
            make_moment(2024, 3, 1, 0, 0));
    QVERIFY(make_moment(2023, 12, 31, 23, 59, 59, 999'999) + microseconds{1} ==
            make_moment(2024, 1, 1, 0, 0));
}

// Nothing here needs an application object or events.
QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
