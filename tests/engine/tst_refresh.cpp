// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QtTest>

#include "engine/refresh.h"

// Drives compute_refresh with the field texts, a set of rest days and a time on one fixed Tuesday,
// then compares every text and the progress of the view it returns. Rows are stored column by
// column: add_fields_row writes a Fields value, fetch_fields rebuilds it in the test slot, and
// refresh turns it into the call. One table covers normal displays, the other covers settings that
// cannot be worked out. RestDays has to be declared as a metatype because it is used as a column
// type.
Q_DECLARE_METATYPE(RestDays)

namespace {

// The four field texts, the defaults unless a row says otherwise.
struct Fields {
    QString salary = "10000";
    QString workdays = "21.75";
    QString start = "09:00";
    QString end = "18:00";
    RestDays rest_days{};
};

// The expected view of a normal row. It has no error text, since normal_display expects that to be
// empty in each row.
struct Shown {
    QString amount;
    QString daily;
    QString status;
    double progress = 0.0;
};

// Days count from Monday as 1, so 2 is Tuesday, the weekday of the date used by at().
constexpr RestDays TUESDAYS_OFF{2};

// A plain Tuesday at the given time of day.
Moment at(QTime time) {
    return make_moment(2024, 5, 14, time.hour(), time.minute(), time.second(), time.msec() * 1000);
}

RefreshView refresh(const Fields &fields, QTime time) {
    // Named strings, so that the characters stay alive until compute_refresh returns, whether
    // FieldTexts copies them or refers to them.
    const std::string salary = fields.salary.toStdString();
    const std::string workdays = fields.workdays.toStdString();
    const std::string start = fields.start.toStdString();
    const std::string end = fields.end.toStdString();
    return compute_refresh(FieldTexts{salary, workdays, start, end, fields.rest_days}, at(time));
}

QString text_of(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void add_field_columns() {
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("workdays");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<RestDays>("rest_days");
}

// Returns the row so that add_normal_row can append its own columns. The values must follow the
// column order of add_field_columns.
QTestData &add_fields_row(const char *name, const Fields &fields) {
    return QTest::newRow(name) << fields.salary << fields.workdays << fields.start << fields.end
                               << fields.rest_days;
}

Fields fetch_fields() {
    QFETCH(QString, salary);
    QFETCH(QString, workdays);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(RestDays, rest_days);
    return Fields{salary, workdays, start, end, rest_days};
}

// The values appended here must keep the order of the columns that normal_display_data adds after
// the field columns: time, amount, daily, status, progress.
void add_normal_row(const char *name, const Fields &fields, QTime time, const Shown &shown) {
    add_fields_row(name, fields) << time << shown.amount << shown.daily << shown.status
                                 << shown.progress;
}

}  // namespace

class TestRefresh : public QObject {
    Q_OBJECT

  private slots:
    void normal_display_data();
    void normal_display();
    void error_state_data();
    void error_state();
};

void TestRefresh::normal_display_data() {
    add_field_columns();
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("daily");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("progress");

    const QTime mid_shift(13, 30);
    // 13:30 is 4.5 hours into a nine-hour shift, so progress is 0.5. The daily salary is 10000 /
    // 21.75 = 459.7701..., and half of it, 229.885..., shows as 229.89. Halving the rounded 459.77
    // would give 229.885 as well, so the rows for other times are needed to tell the two apart.
    const Shown half_day{"¥229.89", "¥459.77", "正在进账 · 50.0%", 0.5};
    // A salary of zero is a valid setting: the shift still progresses and no error is shown.
    const Shown nothing_earned{"¥0.00", "¥0.00", "正在进账 · 50.0%", 0.5};

    add_normal_row("defaults at 13:30", {}, mid_shift, half_day);
    add_normal_row("defaults at 08:00", {}, QTime(8, 0),
                   {"¥0.00", "¥459.77", "未开始 · 0.0%", 0.0});
    add_normal_row("defaults at 19:00", {}, QTime(19, 0),
                   {"¥459.77", "¥459.77", "今日已完成 · 100.0%", 1.0});
    // 0.99951 of the nine hours: the percent reaches 100.0 before the phase turns.
    add_normal_row("progress 0.99951", {}, QTime(17, 59, 44, 124),
                   {"¥459.54", "¥459.77", "正在进账 · 100.0%", 0.99951});
    add_normal_row("salary with commas", {.salary = "10,000"}, mid_shift, half_day);
    add_normal_row("salary with a comma per digit", {.salary = "1,0,0,0,0"}, mid_shift, half_day);
    // Start is also given with a one-digit hour, which reads the same as 09:00.
    add_normal_row("surrounded by white space",
                   {.salary = "\t10000 ", .workdays = "\u300021.75\u3000", .start = " 9:00 "},
                   mid_shift, half_day);
    add_normal_row("salary 0", {.salary = "0"}, mid_shift, nothing_earned);
    // Negative zero is not refused as a negative salary, and its sign does not reach the display.
    add_normal_row("salary -0", {.salary = "-0"}, mid_shift, nothing_earned);
    // A day off: nothing earned, no percent, the bar empty, the salary of a workday still shown.
    add_normal_row("rest day at 13:30", {.rest_days = TUESDAYS_OFF}, mid_shift,
                   {"¥0.00", "¥459.77", "今日休息", 0.0});
    // After the end of the shift a rest day still shows as a rest day, not as a finished one.
    add_normal_row("rest day at 19:00", {.rest_days = TUESDAYS_OFF}, QTime(19, 0),
                   {"¥0.00", "¥459.77", "今日休息", 0.0});
    // Every day but Tuesday is off, so the Tuesday under test has to behave like any workday.
    add_normal_row("another day rested", {.rest_days = {1, 3, 4, 5, 6, 7}}, mid_shift, half_day);
}

void TestRefresh::normal_display() {
    QFETCH(QTime, time);
    QFETCH(QString, amount);
    QFETCH(QString, daily);
    QFETCH(QString, status);
    QFETCH(double, progress);

    const RefreshView view = refresh(fetch_fields(), time);
    QCOMPARE(QString::fromStdString(view.amount_text), amount);
    QCOMPARE(QString::fromStdString(view.daily_text), daily);
    QCOMPARE(QString::fromStdString(view.status_text), status);
    QCOMPARE(QString::fromStdString(view.error_text), QString());
    // QCOMPARE allows doubles a tiny relative error, so 0.99951 need not match to the last bit,
    // but an expected 0.0 is met by zero alone.
    QCOMPARE(view.progress, progress);
}

void TestRefresh::error_state_data() {
    add_field_columns();

    add_fields_row("negative salary", {.salary = "-1"});
    add_fields_row("salary with a full-width comma", {.salary = "10\uff0c000"});
    add_fields_row("salary with a space inside", {.salary = "1 000"});
    add_fields_row("salary with a unit", {.salary = "12000元"});
    add_fields_row("salary too large", {.salary = "1e400"});
    add_fields_row("salary infinite", {.salary = "inf"});
    // Each field is valid by itself; it is the division, 1e308 / 0.5 = 2e308, that leaves the
    // double range.
    add_fields_row("daily salary past the double range", {.salary = "1e308", .workdays = "0.5"});
    add_fields_row("empty salary", {.salary = ""});
    add_fields_row("workdays with a comma", {.workdays = "21,75"});
    add_fields_row("workdays 0", {.workdays = "0"});
    // The parser reads this as 0, not as an error, so it has to be caught by the same check as
    // workdays 0.
    add_fields_row("workdays too small for a double", {.workdays = "1e-400"});
    add_fields_row("negative workdays", {.workdays = "-3"});
    add_fields_row("empty workdays", {.workdays = ""});
    add_fields_row("start 24:00", {.start = "24:00"});
    add_fields_row("end 9:60", {.end = "9:60"});
    add_fields_row("empty start", {.start = ""});
    add_fields_row("empty end", {.end = ""});
    // Settings that cannot be worked out are shown as such on a day off too.
    add_fields_row("negative salary on a rest day", {.salary = "-1", .rest_days = TUESDAYS_OFF});
    // The shift times have no effect on what a valid rest day shows, yet a bad one still has to
    // lead to the error view.
    add_fields_row("end 9:60 on a rest day", {.end = "9:60", .rest_days = TUESDAYS_OFF});
}

void TestRefresh::error_state() {
    // At 13:30 valid settings would give a progress of 0.5, so the 0.0 expected below can only
    // come from the error path.
    const RefreshView view = refresh(fetch_fields(), QTime(13, 30));
    // Dashes keep a failure apart from a true zero, which shows as ¥0.00.
    QCOMPARE(QString::fromStdString(view.amount_text), "¥--");
    QCOMPARE(QString::fromStdString(view.daily_text), "¥--");
    QCOMPARE(QString::fromStdString(view.status_text), text_of(ERROR_STATUS_TEXT));
    QCOMPARE(QString::fromStdString(view.error_text), text_of(ERROR_MESSAGE_TEXT));
    QCOMPARE(view.progress, 0.0);
}

QTEST_APPLESS_MAIN(TestRefresh)
#include "tst_refresh.moc"
