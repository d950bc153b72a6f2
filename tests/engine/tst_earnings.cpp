// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "engine/earnings.h"

// Checks the earnings calculation against tables of shifts, moments and expected results. Each
// data function fills rows for the test of the same name, which calculates once per row and
// compares progress, phase or amounts. Salary and workdays are mostly fixed, so that a row varies
// just the shift, the rest days or the moment. The declarations here let Qt Test keep these types
// in table columns, and must come before the first use of such a column.
Q_DECLARE_METATYPE(ClockTime)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(RestDays)

namespace {

// With the 21.75 workdays below, this gives a daily salary of about 459.77.
constexpr double MONTHLY_SALARY = 10000.0;
constexpr double WORKDAYS = 21.75;

// The length is passed along because a string_view need not end in a null character. As a QString,
// the phase fits a table column and is readable in a failure message.
QString phase_text(std::string_view phase) {
    return QString::fromUtf8(phase.data(), static_cast<qsizetype>(phase.size()));
}

// A plain Tuesday; the rows that need another date say so.
Moment at(int hour, int minute, int second = 0, int microsecond = 0) {
    return make_moment(2024, 5, 14, hour, minute, second, microsecond);
}

// A week of May 2024, Monday the 13th to Sunday the 19th, and the Monday after.
Moment on(int day_of_may, int hour, int minute = 0) {
    return make_moment(2024, 5, static_cast<unsigned>(day_of_may), hour, minute);
}
// Days of May 2024, to be passed to on(); these are not weekday numbers as RestDays holds them.
constexpr int TUESDAY = 14;
constexpr int WEDNESDAY = 15;
constexpr int THURSDAY = 16;
constexpr int FRIDAY = 17;
constexpr int SATURDAY = 18;
constexpr int SUNDAY = 19;
constexpr int NEXT_MONDAY = 20;

}  // namespace

class TestEarnings : public QObject {
    Q_OBJECT

  private slots:
    void shift_window_data();
    void shift_window();
    void earned_is_the_daily_salary_scaled_by_progress_data();
    void earned_is_the_daily_salary_scaled_by_progress();
    void rest_days_data();
    void rest_days();
    void every_weekday_can_be_rested();
};

void TestEarnings::shift_window_data() {
    QTest::addColumn<ClockTime>("start");
    QTest::addColumn<ClockTime>("end");
    QTest::addColumn<Moment>("now");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("phase");

    const ClockTime nine{9, 0};
    const ClockTime six_pm{18, 0};
    const ClockTime ten_pm{22, 0};
    const ClockTime six_am{6, 0};
    const ClockTime midnight{0, 0};
    const QString not_started = phase_text(PHASE_NOT_STARTED);
    const QString earning = phase_text(PHASE_EARNING);
    const QString done = phase_text(PHASE_DONE);

    QTest::newRow("day, 08:59") << nine << six_pm << at(8, 59) << 0.0 << not_started;
    // Both ends of a shift lie outside "earning": the exact start still counts as not started, the
    // exact end already as done.
    QTest::newRow("day, 09:00 exactly") << nine << six_pm << at(9, 0) << 0.0 << not_started;
    // 4.5 of 9 hours.
    QTest::newRow("day, 13:30") << nine << six_pm << at(13, 30) << 0.5 << earning;
    QTest::newRow("day, 18:00 exactly") << nine << six_pm << at(18, 0) << 1.0 << done;
    QTest::newRow("day, 23:59:59.999999")
        << nine << six_pm << at(23, 59, 59, 999'999) << 1.0 << done;
    // "Done" lasts until midnight; then the next day's shift is the one that counts.
    QTest::newRow("day, 00:30 belongs to the new day")
        << nine << six_pm << at(0, 30) << 0.0 << not_started;
    // An end before the start means a shift across midnight: 22:00 to 06:00 is 8 hours, and one of
    // them is 0.125.
    QTest::newRow("night, 23:00") << ten_pm << six_am << at(23, 0) << 0.125 << earning;
    // Counted from 22:00 the evening before: 5 of 8 hours.
    QTest::newRow("night, 03:00 in yesterday's shift")
        << ten_pm << six_am << at(3, 0) << 0.625 << earning;
    // Here the evening before lies in another month and year, 31 December 2023.
    QTest::newRow("night, 03:00 on New Year's Day")
        << ten_pm << six_am << make_moment(2024, 1, 1, 3, 0) << 0.625 << earning;
    // One microsecond short of the 28,800 seconds of the shift. The difference from 1.0 is about
    // 3.5e-11, which the comparison of doubles, at about 1e-12, still tells apart.
    QTest::newRow("night, 05:59:59.999999")
        << ten_pm << six_am << at(5, 59, 59, 999'999) << (28'800.0 - 1e-6) / 28'800.0 << earning;
    // Unlike a day shift, a night shift shows no "done" at its end: the shift that starts this
    // evening takes over at once, with progress 0.
    QTest::newRow("night, 06:00 exactly") << ten_pm << six_am << at(6, 0) << 0.0 << not_started;
    QTest::newRow("night, 21:59") << ten_pm << six_am << at(21, 59) << 0.0 << not_started;
    // Equal start and end mean a full 24 hours. At 08:00 the shift that began at 09:00 the day
    // before has run for 23 of them.
    QTest::newRow("24 h at 09:00, 08:00") << nine << nine << at(8, 0) << 23.0 / 24.0 << earning;
    // The moment at which one round-the-clock shift ends is the start of the next, so progress
    // falls back to 0.
    QTest::newRow("24 h at 09:00, 09:00 exactly") << nine << nine << at(9, 0) << 0.0 << not_started;
    QTest::newRow("24 h at 00:00, 06:00") << midnight << midnight << at(6, 0) << 0.25 << earning;
    // Moments are naive wall-clock times, so days on which the clocks change are plain days.
    QTest::newRow("clocks put forward, 13:30")
        << nine << six_pm << make_moment(2024, 3, 31, 13, 30) << 0.5 << earning;
    QTest::newRow("clocks put back, 13:30")
        << nine << six_pm << make_moment(2024, 10, 27, 13, 30) << 0.5 << earning;
}

void TestEarnings::shift_window() {
    QFETCH(ClockTime, start);
    QFETCH(ClockTime, end);
    QFETCH(Moment, now);
    QFETCH(double, progress);
    QFETCH(QString, phase);

    const Earnings earnings = calculate_earnings(now, MONTHLY_SALARY, WORKDAYS, start, end);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0.0 has to be met
    // exactly.
    QCOMPARE(earnings.progress, progress);
    QCOMPARE(phase_text(earnings.phase), phase);
}

void TestEarnings::earned_is_the_daily_salary_scaled_by_progress_data() {
    QTest::addColumn<double>("monthly_salary");
    QTest::addColumn<Moment>("now");
    QTest::addColumn<double>("earned");
    QTest::addColumn<double>("daily_salary");

    // Worked out by the same division as the daily salary checked below, about 459.77; half of it,
    // about 229.89, is due at mid-shift.
    const double daily = MONTHLY_SALARY / WORKDAYS;
    QTest::newRow("before the shift") << MONTHLY_SALARY << at(8, 0) << 0.0 << daily;
    QTest::newRow("mid-shift") << MONTHLY_SALARY << at(13, 30) << daily / 2 << daily;
    QTest::newRow("after the shift") << MONTHLY_SALARY << at(19, 0) << daily << daily;
    // Progress is 0.5 at this moment, so the zero comes from the salary and not from the time.
    QTest::newRow("no salary") << 0.0 << at(13, 30) << 0.0 << 0.0;
}

void TestEarnings::earned_is_the_daily_salary_scaled_by_progress() {
    QFETCH(double, monthly_salary);
    QFETCH(Moment, now);
    QFETCH(double, earned);
    QFETCH(double, daily_salary);

    const Earnings earnings =
        calculate_earnings(now, monthly_salary, WORKDAYS, ClockTime{9, 0}, ClockTime{18, 0});
    QCOMPARE(earnings.earned, earned);
    QCOMPARE(earnings.daily_salary, daily_salary);
}

void TestEarnings::rest_days_data() {
    QTest::addColumn<ClockTime>("start");
    QTest::addColumn<ClockTime>("end");
    QTest::addColumn<RestDays>("rest_days");
    QTest::addColumn<Moment>("now");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("phase");

    const ClockTime nine{9, 0};
    const ClockTime six_pm{18, 0};
    const ClockTime ten_pm{22, 0};
    const ClockTime six_am{6, 0};
    // Weekdays count from 1 for Monday to 7 for Sunday.
    const RestDays weekend{6, 7};
    const RestDays wednesday{3};
    const QString not_started = phase_text(PHASE_NOT_STARTED);
    const QString earning = phase_text(PHASE_EARNING);
    const QString done = phase_text(PHASE_DONE);
    const QString resting = phase_text(PHASE_REST_DAY);

    // An empty set rests on no day, so Saturday is worked like any other.
    QTest::newRow("no rest days, Saturday 13:30")
        << nine << six_pm << RestDays{} << on(SATURDAY, 13, 30) << 0.5 << earning;
    QTest::newRow("day, Friday 13:30")
        << nine << six_pm << weekend << on(FRIDAY, 13, 30) << 0.5 << earning;
    QTest::newRow("day, Friday 23:59")
        << nine << six_pm << weekend << on(FRIDAY, 23, 59) << 1.0 << done;
    // For a day shift the rest day begins at midnight, one minute after the row above still says
    // "done".
    QTest::newRow("day, Saturday 00:00")
        << nine << six_pm << weekend << on(SATURDAY, 0, 0) << 0.0 << resting;
    QTest::newRow("day, Saturday 13:30")
        << nine << six_pm << weekend << on(SATURDAY, 13, 30) << 0.0 << resting;
    // After the usual end of the shift a rest day still says "resting", not "done".
    QTest::newRow("day, Sunday 19:00")
        << nine << six_pm << weekend << on(SUNDAY, 19, 0) << 0.0 << resting;
    // Sunday's day shift would have ended on Sunday, so its rest does not reach into Monday.
    QTest::newRow("day, Monday 00:30")
        << nine << six_pm << weekend << on(NEXT_MONDAY, 0, 30) << 0.0 << not_started;
    QTest::newRow("night, Friday 23:00")
        << ten_pm << six_am << weekend << on(FRIDAY, 23, 0) << 0.125 << earning;
    // A shift belongs to the day on which it starts. This one began on Friday at 22:00 and is paid
    // on into the rest day: 5 of 8 hours.
    QTest::newRow("night, Saturday 03:00 in Friday's shift")
        << ten_pm << six_am << weekend << on(SATURDAY, 3, 0) << 0.625 << earning;
    // At 06:00 Friday's shift is over and the next would start on Saturday evening, which is a
    // rest day.
    QTest::newRow("night, Saturday 06:00 in Saturday's shift")
        << ten_pm << six_am << weekend << on(SATURDAY, 6, 0) << 0.0 << resting;
    QTest::newRow("night, Saturday 23:00")
        << ten_pm << six_am << weekend << on(SATURDAY, 23, 0) << 0.0 << resting;
    // The reverse case: Monday is a workday, but this shift would have started on Sunday at 22:00.
    QTest::newRow("night, Monday 03:00 in Sunday's shift")
        << ten_pm << six_am << weekend << on(NEXT_MONDAY, 3, 0) << 0.0 << resting;
    QTest::newRow("night, Monday 06:00")
        << ten_pm << six_am << weekend << on(NEXT_MONDAY, 6, 0) << 0.0 << not_started;
    QTest::newRow("night, Monday 23:00")
        << ten_pm << six_am << weekend << on(NEXT_MONDAY, 23, 0) << 0.125 << earning;
    // Friday 09:00 to Saturday 08:00 makes 23 of 24 hours.
    QTest::newRow("24 h, Saturday 08:00 in Friday's shift")
        << nine << nine << weekend << on(SATURDAY, 8, 0) << 23.0 / 24.0 << earning;
    QTest::newRow("24 h, Saturday 09:00")
        << nine << nine << weekend << on(SATURDAY, 9, 0) << 0.0 << resting;
    // Sunday's shift would last until Monday 09:00, so the rest goes on for one more minute.
    QTest::newRow("24 h, Monday 08:59 in Sunday's shift")
        << nine << nine << weekend << on(NEXT_MONDAY, 8, 59) << 0.0 << resting;
    // 6 of 24 hours since Monday 09:00.
    QTest::newRow("24 h, Monday 15:00")
        << nine << nine << weekend << on(NEXT_MONDAY, 15, 0) << 0.25 << earning;
    // With a single rest day in the middle of the week, the days on both sides must stay
    // unaffected.
    QTest::newRow("Tuesday before a rest day")
        << nine << six_pm << wednesday << on(TUESDAY, 13, 30) << 0.5 << earning;
    QTest::newRow("the rest day between")
        << nine << six_pm << wednesday << on(WEDNESDAY, 13, 30) << 0.0 << resting;
    QTest::newRow("Thursday after a rest day")
        << nine << six_pm << wednesday << on(THURSDAY, 13, 30) << 0.5 << earning;
}

void TestEarnings::rest_days() {
    QFETCH(ClockTime, start);
    QFETCH(ClockTime, end);
    QFETCH(RestDays, rest_days);
    QFETCH(Moment, now);
    QFETCH(double, progress);
    QFETCH(QString, phase);

    const Earnings earnings =
        calculate_earnings(now, MONTHLY_SALARY, WORKDAYS, start, end, rest_days);
    QCOMPARE(earnings.progress, progress);
    QCOMPARE(phase_text(earnings.phase), phase);
    // Ties the amount to the expected progress: half a shift pays half the daily salary, and a
    // rest day with progress 0 pays exactly nothing.
    QCOMPARE(earnings.earned, earnings.daily_salary * progress);
    // A day off pays nothing, but the salary of a workday stays what it is.
    QCOMPARE(earnings.daily_salary, MONTHLY_SALARY / WORKDAYS);
}

void TestEarnings::every_weekday_can_be_rested() {
    // Leaves no workday at all, so the calculation has to give an answer without one to fall back
    // on.
    const RestDays every_day{1, 2, 3, 4, 5, 6, 7};
    // From Monday the 13th to Monday the 20th: each weekday comes up at least once, Monday twice.
    for (int day = 13; day <= NEXT_MONDAY; ++day) {
        const Earnings earnings = calculate_earnings(on(day, 13, 30), MONTHLY_SALARY, WORKDAYS,
                                                     ClockTime{9, 0}, ClockTime{18, 0}, every_day);
        QCOMPARE(phase_text(earnings.phase), phase_text(PHASE_REST_DAY));
        QCOMPARE(earnings.earned, 0.0);
    }
}

// The calculation is handed its moment as an argument, so the suite needs neither events nor an
// application object.
QTEST_APPLESS_MAIN(TestEarnings)
#include "tst_earnings.moc"
