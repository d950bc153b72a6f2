// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A day off as the widget shows it: the rest days from the file at a fixed clock, a change that
// counts at the next refresh and is saved by the debounce, a hand edit of them taken at once.
#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "display/amount_band.h"
#include "display/progress_canvas.h"
#include "native_text.h"
#include "test_files.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/settings_fields.h"
#include "window/text_variable.h"

Q_DECLARE_METATYPE(Moment)

namespace {

// 19 December 2026 is a Saturday.
const Moment SATURDAY_13_30 = make_moment(2026, 12, 19, 13, 30);
const Moment MONDAY_13_30 = make_moment(2026, 12, 21, 13, 30);
const QString RESTING = QStringLiteral("今日休息");
const QString HALF_DAY = QStringLiteral("正在进账 · 50.0%");

// The default settings in the real layout, with `rest_days` after topmost when it is given.
QByteArray settings_text(const QByteArray &rest_days, bool topmost = true) {
    QByteArray text =
        "{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"21.75\",\n"
        "  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
        "  \"x\": 100,\n  \"y\": 80,\n  \"topmost\": ";
    text += topmost ? "true" : "false";
    if (!rest_days.isEmpty()) {
        text += ",\n  \"rest_days\": " + rest_days;
    }
    return native_text(text + "\n}");
}

}  // namespace

class TestRestDays : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QPointer<Coinhaven> widget;
    Moment now = SATURDAY_13_30;

    QString settings_file() const { return SettingsLocations::under(root->path()).CONFIG_FILE; }
    bool start(const QByteArray &file, Moment at = SATURDAY_13_30) {
        write_file(settings_file(), file);
        now = at;
        widget = new Coinhaven(SettingsLocations::under(root->path()), [this] { return now; });
        widget->show();
        return QTest::qWaitForWindowExposed(widget);
    }
    QString status() const { return part<TextVariable>(widget, "status_var")->value(); }
    QString daily() const { return part<TextVariable>(widget, "daily_var")->value(); }
    QString amount() const { return part<AmountBand>(widget, "amount_band")->amount_text(); }
    // The bar's fill, line 1 of the progress canvas.
    bool bar_filled() const {
        return part<ProgressCanvas>(widget, "progress_canvas")->lines().at(1).visible;
    }
    SettingsFields *fields() const { return part<SettingsFields>(widget, "settings_fields"); }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
    }
    void cleanup() { delete widget; }

    void a_rest_day_earns_nothing_data() {
        QTest::addColumn<QByteArray>("rest_days");
        QTest::addColumn<Moment>("at");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("filled");

        QTest::newRow("Saturday off")
            << QByteArray("[6, 7]") << SATURDAY_13_30 << RESTING << "¥0.00" << false;
        QTest::newRow("no rest days")
            << QByteArray() << SATURDAY_13_30 << HALF_DAY << "¥229.89" << true;
        QTest::newRow("Monday after a weekend off")
            << QByteArray("[6, 7]") << MONDAY_13_30 << HALF_DAY << "¥229.89" << true;
    }

    // The salary of a workday still shows, and the stars go on twinkling.
    void a_rest_day_earns_nothing() {
        QFETCH(QByteArray, rest_days);
        QFETCH(Moment, at);
        QFETCH(QString, status);
        QFETCH(QString, amount);
        QFETCH(bool, filled);

        QVERIFY(start(settings_text(rest_days), at));
        QCOMPARE(this->status(), status);
        QCOMPARE(this->amount(), amount);
        QCOMPARE(daily(), "¥459.77");
        QCOMPARE(bar_filled(), filled);
        const std::int64_t frames = widget->animation_tick();
        QTRY_VERIFY_WITH_TIMEOUT(widget->animation_tick() >= frames + 3, 10000);
    }

    void invalid_settings_win_over_a_rest_day() {
        QVERIFY(start(settings_text("[6, 7]")));
        part<TextVariable>(widget, "salary_var")->set("abc");
        QTRY_COMPARE(status(), "请检查设置");
        QCOMPARE(amount(), "¥--");
        QCOMPARE(daily(), "¥--");
        QVERIFY(!bar_filled());
    }

    // Picked and unpicked again: the figures follow at the next refresh, the file after the
    // debounce, and without rest days it is the seven members again, byte for byte.
    void a_change_counts_at_the_next_refresh_and_is_saved() {
        QVERIFY(start(settings_text({})));
        QCOMPARE(status(), HALF_DAY);
        int written = 0;
        connect(fields(), &SettingsFields::written, this, [&] { ++written; });

        fields()->set_rest_days({7, 6});
        QCOMPARE(written, 1);
        QTRY_COMPARE(status(), RESTING);
        QCOMPARE(amount(), "¥0.00");
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()), settings_text("[6, 7]"), 10000);

        fields()->set_rest_days({6, 7});
        QCOMPARE(written, 1);  // the same days: nothing to save

        fields()->set_rest_days({});
        QCOMPARE(written, 2);
        QTRY_COMPARE(status(), HALF_DAY);
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()), settings_text({}), 10000);
    }

    // Taken as soon as the file changes, told to whatever shows them, and saved only with the
    // widget's next change of its own: then cleaned of what names no weekday.
    void a_hand_edit_of_the_rest_days_is_taken_at_once() {
        QVERIFY(start(settings_text({})));
        std::vector<RestDays> taken;
        connect(fields(), &SettingsFields::rest_days_taken, this,
                [&](RestDays rest_days) { taken.push_back(rest_days); });
        const QByteArray hand_edit = settings_text("[7, \"6\", 6, 0, 6.5]");
        write_file(settings_file(), hand_edit);

        QTRY_COMPARE_WITH_TIMEOUT(taken.size(), std::size_t{1}, 10000);
        QVERIFY(taken.front() == (RestDays{6, 7}));
        QVERIFY(fields()->rest_days() == (RestDays{6, 7}));
        QTRY_COMPARE(status(), RESTING);
        QTest::qWait(800);
        QCOMPARE(read_file(settings_file()), hand_edit);

        part<QAbstractButton>(widget, "pin_button")->click();
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()), settings_text("[6, 7]", false),
                                  10000);
    }

    // The page's row, made when the page is first opened, starts from the file's days; a day
    // the user lights is saved, and a hand edit made while the page is open shows in the row.
    void the_settings_page_row_shows_and_edits_the_rest_days() {
        QVERIFY(start(settings_text("[6, 7]")));
        part<QAbstractButton>(widget, "page_button")->click();
        const QList<QAbstractButton *> days =
            part<QWidget>(widget, "rest_days_row")->findChildren<QAbstractButton *>();
        QCOMPARE(days.size(), 7);
        const auto lit = [&] {
            QString shown;
            for (const QAbstractButton *day : days) {
                shown += day->isChecked() ? '1' : '0';
            }
            return shown;
        };
        QCOMPARE(lit(), "0000011");

        days.front()->click();
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()), settings_text("[1, 6, 7]"), 10000);

        write_file(settings_file(), settings_text("[3]"));
        QTRY_COMPARE_WITH_TIMEOUT(lit(), "0010000", 10000);
        QTRY_COMPARE(status(), HALF_DAY);
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestRestDays)
#include "tst_rest_days.moc"
