// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The row of rest days alone: what it shows, what it tells of, and how a day looks lit, with
// the focus, or both.
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "pixel_count.h"
#include "style/style.h"
#include "widget_test_main.h"
#include "window/rest_day_toggle.h"
#include "window/rest_days_row.h"

namespace {

RestDays days_of(std::initializer_list<int> iso_weekdays) {
    RestDays days;
    for (const int day : iso_weekdays) {
        days.set(day, true);
    }
    return days;
}

// A glyph's strokes lie within a few levels of its colour.
constexpr int GLYPH_TOLERANCE = 24;

// "-----xx": one character per day from Monday, x for a rest day.
QString pattern(RestDays days) {
    QString text;
    for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
        text += days.has(day) ? 'x' : '-';
    }
    return text;
}

QString lit_pattern(const RestDaysRow &row) {
    QString text;
    for (const RestDayToggle *toggle : row.findChildren<RestDayToggle *>()) {
        text += toggle->isChecked() ? 'x' : '-';
    }
    return text;
}

}  // namespace

class TestRestDaysRow : public QObject {
    Q_OBJECT

    std::unique_ptr<RestDaysRow> row;

    RestDayToggle *toggle(int iso_weekday) const {
        return row->findChildren<RestDayToggle *>().at(iso_weekday - RestDays::MONDAY);
    }

  private slots:
    void init() {
        row = std::make_unique<RestDaysRow>(nullptr);
        row->resize(354, row->sizeHint().height());
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
    }
    void cleanup() { row.reset(); }

    void the_days_stand_monday_first_in_equal_boxes() {
        QStringList labels;
        QList<int> widths;
        for (const RestDayToggle *day : row->findChildren<RestDayToggle *>()) {
            labels << day->text();
            widths << day->width();
        }
        QCOMPARE(labels.join(""), "一二三四五六日");
        QCOMPARE(widths, QList<int>(7, 42));
        QCOMPARE(toggle(RestDays::MONDAY)->x(), 0);
        QCOMPARE(toggle(RestDays::SUNDAY)->geometry().right(), 353);
    }

    void showing_days_tells_of_nothing_data() {
        QTest::addColumn<RestDays>("days");
        QTest::newRow("none") << RestDays{};
        QTest::newRow("the weekend") << days_of({6, 7});
        QTest::newRow("Monday and Wednesday") << days_of({1, 3});
        QTest::newRow("every day") << days_of({1, 2, 3, 4, 5, 6, 7});
    }
    void showing_days_tells_of_nothing() {
        QFETCH(RestDays, days);
        row->show_days(days_of({2, 4}));
        QSignalSpy edits(row.get(), &RestDaysRow::days_edited);
        row->show_days(days);
        QCOMPARE(lit_pattern(*row), pattern(days));
        QCOMPARE(row->days(), days);
        QCOMPARE(edits.count(), 0);
    }

    // Each way a user switches a day tells of all seven after the switch, once.
    void a_switched_day_is_told_with_the_others_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click") << "click";
        QTest::newRow("Space") << "space";
    }
    void a_switched_day_is_told_with_the_others() {
        QFETCH(QString, how);
        row->show_days(days_of({6, 7}));
        QSignalSpy edits(row.get(), &RestDaysRow::days_edited);
        const auto switch_day = [&](int iso_weekday) {
            RestDayToggle *day = toggle(iso_weekday);
            if (how == "click") {
                QTest::mouseClick(day, Qt::LeftButton);
            } else {
                QTest::keyClick(day, Qt::Key_Space);
            }
        };
        switch_day(3);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(pattern(edits.takeFirst().at(0).value<RestDays>()), "--x--xx");
        switch_day(7);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(pattern(edits.takeFirst().at(0).value<RestDays>()), "--x--x-");
        QCOMPARE(pattern(row->days()), "--x--x-");
    }

    // Across a day from its left edge, in device pixels: its frame, the next pixel, and the
    // fill a few pixels in, clear of the name.
    void a_day_shows_whether_it_rests_and_whether_it_has_the_focus_data() {
        QTest::addColumn<bool>("lit");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("name_colour");
        const QString gold = qstring(COLORS.gold), border = qstring(COLORS.border),
                      input = qstring(COLORS.input), muted = qstring(COLORS.muted),
                      dark = qstring(COLORS.window);
        QTest::newRow("a workday") << false << false << QStringList{border, input, input} << muted;
        QTest::newRow("a workday with the focus")
            << false << true << QStringList{gold, input, input} << muted;
        QTest::newRow("a rest day") << true << false << QStringList{gold, gold, gold} << dark;
        QTest::newRow("a rest day with the focus")
            << true << true << QStringList{gold, input, gold} << dark;
    }
    void a_day_shows_whether_it_rests_and_whether_it_has_the_focus() {
        QFETCH(bool, lit);
        QFETCH(bool, focused);
        QFETCH(QStringList, colours);
        QFETCH(QString, name_colour);
        // Thursday: 四 has strokes enough to find its colour.
        RestDayToggle *day = toggle(4);
        row->show_days(lit ? days_of({4}) : RestDays{});
        // The window gives the focus to its first day as it becomes active.
        row->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(row.get()));
        RestDayToggle *holder = focused ? day : toggle(RestDays::SUNDAY);
        holder->setFocus();
        QTRY_VERIFY(holder->hasFocus());
        const QImage image = day->grab().toImage();
        const int middle = image.height() / 2;
        QStringList found;
        for (const int x : {0, 1, 4}) {
            found << image.pixelColor(x, middle).name(QColor::HexRgb).toUpper();
        }
        QCOMPARE(found, colours);
        // The name, clear of the frame and the focus line.
        const QRect inside = image.rect().adjusted(4, 4, -4, -4);
        QVERIFY(pixels_near(image.copy(inside), QColor::fromString(name_colour), GLYPH_TOLERANCE) >=
                3);
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestRestDaysRow)
#include "tst_rest_days_row.moc"
