// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <vector>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "style/style.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/border_frame.h"
#include "window/coinhaven.h"
#include "window/page_switch.h"
#include "window/rest_day_toggle.h"
#include "window/rest_days_row.h"
#include "window/settings_field.h"
#include "window/text_variable.h"
#include "window/title_button.h"

namespace {

// A clock the test sets; notes when the widget reads it.
struct TestClock {
    Moment now = make_moment(2026, 12, 14, 13, 30);
    std::vector<std::chrono::steady_clock::time_point> read_at;
    int reads() const { return static_cast<int>(read_at.size()); }
    NowSource source() {
        return [this] {
            read_at.push_back(std::chrono::steady_clock::now());
            return now;
        };
    }
};

QRect in_window(const QWidget *widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QList<QWidget *> field_frames(const Coinhaven &widget) {
    QList<QWidget *> frames;
    for (auto *field : part(&widget, "fields")->findChildren<SettingsField *>()) {
        frames << field->parentWidget();
    }
    return frames;
}

// What a stray key could change: whether the widget is open, pinned, which page it shows and
// the settings, the rest days among them once the settings page is made.
QString window_state(const Coinhaven *widget) {
    if (!widget || !widget->isVisible()) {
        return "closed";
    }
    QString rest_days;
    if (const auto *row = widget->findChild<RestDaysRow *>()) {
        for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
            rest_days += row->days().has(day) ? 'x' : '-';
        }
    }
    return QStringList{part<QAbstractButton>(widget, "pin_button")->text(),
                       part<QAbstractButton>(widget, "page_button")->text(),
                       QString::number(widget->height()),
                       part<TextVariable>(widget, "salary_var")->value(),
                       part<TextVariable>(widget, "workdays_var")->value(),
                       part<TextVariable>(widget, "start_var")->value(),
                       part<TextVariable>(widget, "end_var")->value(),
                       rest_days}
        .join(' ');
}

// Presses Space, Enter and a digit, also after moving the focus along with Tab, as someone
// might who has no field to type in; names the first key after which the widget was closed,
// re-pinned, switched to the other page or had a setting changed, or gives nothing.
QString first_key_that_acts(const QPointer<Coinhaven> &widget) {
    const QString before = window_state(widget);
    QStringList pressed;
    for (int tabs = 0; tabs < 5; ++tabs) {
        for (const Qt::Key key :
             {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_7, Qt::Key_Tab}) {
            // Through the native window, so the key goes wherever the focus is, as a real one.
            QTest::keyClick(widget->windowHandle(), key);
            pressed << QKeySequence(key).toString();
            if (window_state(widget) != before) {
                return pressed.join(' ') + ": " + window_state(widget);
            }
        }
    }
    return {};
}

}  // namespace

class TestCoinhaven : public QObject {
    Q_OBJECT

    TestClock clock;
    std::unique_ptr<QTemporaryDir> settings_root;
    QPointer<Coinhaven> widget;

    // The settings page open in the active window, with the keyboard in its workdays field or,
    // given `on_a_day`, on Saturday.
    QWidget *focus_on_the_settings_page(bool on_a_day = false) {
        widget->activateWindow();
        if (!QTest::qWaitForWindowActive(widget)) {
            return nullptr;
        }
        part<QAbstractButton>(widget, "page_button")->click();
        QWidget *focused =
            on_a_day ? static_cast<QWidget *>(
                           part(widget, "rest_days_row")->findChildren<RestDayToggle *>().at(5))
                     : part(widget, "fields")->findChildren<SettingsField *>().at(1);
        focused->setFocus();
        return QTest::qWaitFor([&] { return focused->hasFocus(); }) ? focused : nullptr;
    }

  private slots:
    void init() {
        clock = TestClock{};
        settings_root = std::make_unique<QTemporaryDir>();
        widget = new Coinhaven(SettingsLocations::under(settings_root->path()), clock.source());
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    void cleanup() { delete widget; }

    void starts_with_the_default_fields_and_the_first_refresh_done() {
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), "10000");
        QCOMPARE(part<TextVariable>(widget, "workdays_var")->value(), "21.75");
        QCOMPARE(part<TextVariable>(widget, "start_var")->value(), "09:00");
        QCOMPARE(part<TextVariable>(widget, "end_var")->value(), "18:00");
        // The first refresh ran inside the constructor, before anything was shown.
        QCOMPARE(part<QLabel>(widget, "status_label")->text(), "正在进账 · 50.0%");
        QCOMPARE(part<TextVariable>(widget, "daily_var")->value(), "¥459.77");
        QCOMPARE(part<TextVariable>(widget, "error_var")->value(), "");
        QCOMPARE(widget->size(), QSize(390, 252));
    }

    void main_page_geometry() {
        QCOMPARE(in_window(part(widget, "outer")), QRect(0, 0, 390, 252));
        QCOMPARE(in_window(part(widget, "titlebar")), QRect(11, 6, 368, 46));
        QCOMPARE(in_window(part(widget, "page_container")), QRect(18, 52, 354, 184));
        const QRect amount = in_window(part<AmountCanvas>(widget, "amount_canvas"));
        QCOMPARE(amount.x(), 18);
        QCOMPARE(amount.size(), QSize(354, 92));
        const QRect progress = in_window(part<ProgressCanvas>(widget, "progress_canvas"));
        QCOMPARE(progress.x(), 25);
        QCOMPARE(progress.size(), QSize(340, 8));
        // 9 px below the status line, which stands right under the amount canvas.
        const QRect status = in_window(part<QLabel>(widget, "status_label"));
        QCOMPARE(status.top(), amount.bottom() + 1);
        QCOMPARE(progress.top(), status.bottom() + 1 + 9);
        // The settings page is made when first opened.
        QVERIFY(!widget->findChild<QWidget *>("settings_page"));
    }

    // The pin button's label shows the state, which alone does not say what a click does.
    void the_title_buttons_say_what_a_click_does() {
        const auto tip = [&](const char *button) {
            return part<QAbstractButton>(widget, button)->toolTip();
        };
        QCOMPARE(tip("page_button"), "打开设置（也可双击金额）");
        QCOMPARE(tip("pin_button"), "点击后不再保持在最前");
        QCOMPARE(tip("close_button"), "关闭（Esc）");
        part<QAbstractButton>(widget, "pin_button")->click();
        QCOMPARE(tip("pin_button"), "点击后保持在最前");
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(tip("page_button"), "返回主页（Esc）");

        // Shown where the pointer rests, in the widget's own colours.
        auto *close = part<QAbstractButton>(widget, "close_button");
        QHelpEvent rest(QEvent::ToolTip, close->rect().center(),
                        close->mapToGlobal(close->rect().center()));
        QApplication::sendEvent(close, &rest);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), "关闭（Esc）");
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), qcolor(COLORS.surface));
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), qcolor(COLORS.text));
        QToolTip::hideText();
    }

    void title_bar_reads_left_to_right() {
        const QRect title = in_window(part<QLabel>(widget, "title_label"));
        const QRect page = in_window(part<QAbstractButton>(widget, "page_button"));
        const QRect pin = in_window(part<QAbstractButton>(widget, "pin_button"));
        const QRect close = in_window(part<QAbstractButton>(widget, "close_button"));
        QCOMPARE(title.left(), 11 + 7);
        QCOMPARE(close.right(), 378);
        QCOMPARE(pin.right() + 1 + 3, close.left());
        QCOMPARE(page.right() + 1 + 3, pin.left());
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "设置");
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "置顶");
        QCOMPARE(part<QAbstractButton>(widget, "close_button")->text(), "×");
    }

    void settings_page_geometry() {
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(widget->size(), QSize(390, 424));
        QTRY_COMPARE(in_window(part(widget, "page_container")), QRect(18, 52, 354, 356));
        QCOMPARE(in_window(part(widget, "outer")), QRect(0, 0, 390, 424));
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "返回");
        const auto frames = field_frames(*widget);
        QCOMPARE(frames.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QRect frame = in_window(frames[i]);
            QCOMPARE(frame.width(), 170);
            QCOMPARE(frame.x(), i % 2 == 0 ? 18 : 202);
        }
        QVERIFY(part(widget, "main_page")->isHidden());

        // The rest days in the band below the hint: their caption 14 px lower, against the left
        // edge as the fields' captions are, the days 5 px below it across the whole page. Room
        // is left below them, so the elements above stand where they stood without the row.
        const QRect hint = in_window(part<QLabel>(widget, "hint_label"));
        const QRect caption = in_window(part<QLabel>(widget, "rest_days_caption"));
        const QRect row = in_window(part(widget, "rest_days_row"));
        QCOMPARE(caption.left(), 18);
        QCOMPARE(caption.top(), hint.bottom() + 1 + 14);
        QCOMPARE(row.top(), caption.bottom() + 1 + 5);
        QCOMPARE(row.left(), 18);
        QCOMPARE(row.width(), 354);
        QVERIFY2(row.bottom() < 407, qPrintable(QString::number(row.bottom())));
    }

    // The window wires the rest days when the page is made, as it is first opened, and once.
    void the_settings_page_is_told_once_as_it_is_made() {
        auto *pages = widget->findChild<PageSwitch *>();
        QVERIFY(pages);
        QSignalSpy made(pages, &PageSwitch::settings_page_made);
        for (int click = 0; click < 3; ++click) {
            part<QAbstractButton>(widget, "page_button")->click();
        }
        QCOMPARE(made.count(), 1);
        auto *page = made.at(0).at(0).value<SettingsPage *>();
        QCOMPARE(page, part<SettingsPage>(widget, "settings_page"));
        QCOMPARE(page->rest_days_row(), part<RestDaysRow>(widget, "rest_days_row"));
    }

    void error_line_keeps_its_height_when_empty() {
        part<QAbstractButton>(widget, "page_button")->click();
        const QRect hint_before = in_window(part<QLabel>(widget, "hint_label"));
        QVERIFY(part<QLabel>(widget, "error_label")->height() > 0);
        part<TextVariable>(widget, "salary_var")->set("abc");
        QTRY_COMPARE(part<QLabel>(widget, "error_label")->text(),
                     "请输入有效金额、工作日和 HH:MM 时间");
        QCOMPARE(in_window(part<QLabel>(widget, "hint_label")), hint_before);
    }

    void typing_in_a_field_changes_the_figures_at_the_next_refresh() {
        part<QAbstractButton>(widget, "page_button")->click();
        auto *salary = part(widget, "fields")->findChildren<SettingsField *>().first();
        salary->selectAll();
        QTest::keyClicks(salary, "20,000");
        QCOMPARE(part<TextVariable>(widget, "salary_var")->value(), "20,000");
        QTRY_COMPARE(part<TextVariable>(widget, "daily_var")->value(), "¥919.54");
        QCOMPARE(part<TextVariable>(widget, "status_var")->value(), "正在进账 · 50.0%");

        QTest::keyClicks(salary, "x");
        QTRY_COMPARE(part<TextVariable>(widget, "status_var")->value(), "请检查设置");
        QCOMPARE(part<TextVariable>(widget, "daily_var")->value(), "¥--");
    }

    void refresh_rearms_every_250_ms() {
        const int reads = clock.reads();
        QTRY_VERIFY_WITH_TIMEOUT(clock.reads() >= reads + 3, 5000);
        // Each run arms the next at its end: never faster than the interval (less timer slack).
        // Measured between the reads themselves: a late look by a loaded test cannot shorten it.
        for (int i = reads; i + 1 < clock.reads(); ++i) {
            QVERIFY(clock.read_at[i + 1] - clock.read_at[i] >= std::chrono::milliseconds(230));
        }
    }

    void the_clock_is_read_once_per_refresh() {
        int refreshes = 0;
        connect(part<TextVariable>(widget, "status_var"), &TextVariable::written, this,
                [&] { ++refreshes; });
        const int reads = clock.reads();
        QTRY_VERIFY(refreshes >= 3);
        QCOMPARE(clock.reads() - reads, refreshes);
    }

    void the_close_button_ends_the_widget_and_its_refresh() {
        part<QAbstractButton>(widget, "close_button")->click();
        QTRY_VERIFY(widget.isNull());
        const int reads = clock.reads();
        QTest::qWait(600);
        QCOMPARE(clock.reads(), reads);
    }

    // The title buttons are for the mouse alone: × came first in the focus order, so Space
    // right after the start closed the widget.
    void keys_right_after_the_start_act_on_nothing() {
        widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widget));
        QCOMPARE(first_key_that_acts(widget), QString());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void keys_after_leaving_the_settings_page_act_on_nothing_data() {
        QTest::addColumn<bool>("on_a_day");   // otherwise from a field
        QTest::addColumn<bool>("by_escape");  // otherwise by the page button
        QTest::newRow("from a field by Escape") << false << true;
        QTest::newRow("from a field by the page button") << false << false;
        QTest::newRow("from a rest day by Escape") << true << true;
        QTest::newRow("from a rest day by the page button") << true << false;
    }
    // With nothing else to take it, Qt left the focus in the hidden field: keys typed on the
    // main page edited a setting out of sight.
    void keys_after_leaving_the_settings_page_act_on_nothing() {
        QFETCH(bool, on_a_day);
        QFETCH(bool, by_escape);
        QVERIFY(focus_on_the_settings_page(on_a_day));
        if (by_escape) {
            QTest::keyClick(widget->windowHandle(), Qt::Key_Escape);
        } else {
            part<QAbstractButton>(widget, "page_button")->click();
        }
        QCOMPARE(widget->height(), 252);
        QCOMPARE(first_key_that_acts(widget), QString());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // Escape still goes back to the main page and closes from there.
        QTest::keyClick(widget->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(widget.isNull());
    }

    // A held Escape: one press, then what X sends while it stays down, a release and a press at
    // the same time stamp every 40 ms after 660 ms, in both forms Qt may deliver them: marked as
    // repeats, or not when the press was not yet there as Qt read the release.
    void a_held_escape_acts_once_from_the_settings_page_data() {
        QTest::addColumn<bool>("marked");
        QTest::newRow("repeats marked as such") << true;
        QTest::newRow("repeats looking like presses") << false;
    }
    void a_held_escape_acts_once_from_the_settings_page() {
        QFETCH(bool, marked);
        QVERIFY(focus_on_the_settings_page());
        // To the element with the focus, as the window passes a key on.
        const auto send = [&](QEvent::Type type, quint64 at, bool repeat) {
            QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier, {}, repeat);
            event.setTimestamp(at);
            QWidget *focused = QApplication::focusWidget();
            QApplication::sendEvent(focused ? focused : widget.data(), &event);
        };
        quint64 at = 1'000'000;
        send(QEvent::KeyPress, at, false);
        QCOMPARE(widget->height(), 252);
        at += 660;
        for (int repeat = 0; repeat < 30 && widget->isVisible(); ++repeat, at += 40) {
            send(QEvent::KeyRelease, at, marked);
            send(QEvent::KeyPress, at, marked);
        }
        QTest::qWait(100);
        QVERIFY(!widget.isNull());
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->height(), 252);
        // Let go, and press again: a fresh press closes from the main page.
        send(QEvent::KeyRelease, at + 10, false);
        send(QEvent::KeyPress, at + 200, false);
        QTRY_VERIFY(widget.isNull());
    }

    // The four fields in reading order, then the rest days from Monday to Sunday.
    void tab_on_the_settings_page_visits_the_fields_then_the_days_in_order() {
        widget->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widget));
        part<QAbstractButton>(widget, "page_button")->click();
        QList<QWidget *> stops;
        for (auto *field : part(widget, "fields")->findChildren<SettingsField *>()) {
            stops << field;
        }
        for (auto *day : part(widget, "rest_days_row")->findChildren<RestDayToggle *>()) {
            stops << day;
        }
        QCOMPARE(stops.size(), 4 + 7);
        const auto visit = [&](Qt::Key key) {
            QList<QWidget *> visited;
            for (int i = 0; i < stops.size() + 1; ++i) {
                QTest::keyClick(widget->windowHandle(), key);
                visited << QApplication::focusWidget();
            }
            return visited;
        };
        QCOMPARE(visit(Qt::Key_Tab), stops + QList<QWidget *>{stops.first()});
        const QList<QWidget *> backward(stops.rbegin(), stops.rend());
        QCOMPARE(visit(Qt::Key_Backtab), backward + QList<QWidget *>{backward.first()});
    }

    void field_frames_are_gold_only_while_focused() {
        part<QAbstractButton>(widget, "page_button")->click();
        const auto fields = part(widget, "fields")->findChildren<SettingsField *>();
        widget->activateWindow();
        fields[1]->setFocus();
        QTRY_VERIFY(fields[1]->hasFocus());
        const auto frame_colour = [](SettingsField *field) {
            return field->grab().toImage().pixelColor(0, field->height() / 2);
        };
        QCOMPARE(frame_colour(fields[1]), QColor("#F4C45E"));
        QCOMPARE(frame_colour(fields[0]), QColor("#344437"));
        fields[2]->setFocus();
        QTRY_VERIFY(fields[2]->hasFocus());
        QCOMPARE(frame_colour(fields[1]), QColor("#344437"));
        QCOMPARE(frame_colour(fields[2]), QColor("#F4C45E"));
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestCoinhaven)
#include "tst_coinhaven.moc"
