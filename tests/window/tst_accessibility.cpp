// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// What a screen reader gets from the widget through Qt's accessibility interface: the painted
// amount and bar read as text and as a progress indicator, the fields by their captions, the
// title buttons by what they do, the rest days as check boxes; and that the changing figures are
// announced at a slow pace while the current ones are read on request.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <chrono>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/announcement_pace.h"
#include "window/coinhaven.h"
#include "window/rest_day_toggle.h"
#include "window/rest_days_row.h"
#include "window/settings_field.h"

namespace {

QAccessibleInterface *interface_of(QObject *element) {
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(element);
    if (!found) {
        qFatal("no accessibility interface for %s", qPrintable(element->objectName()));
    }
    return found;
}

// The events that reach screen readers, as (element, kind), while a test runs.
struct HeardEvent {
    QObject *element;
    QAccessible::Event kind;
};
std::vector<HeardEvent> heard;

void hear(QAccessibleEvent *event) {
    heard.push_back({event->object(), event->type()});
}

int heard_count(QObject *element, QAccessible::Event kind) {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const HeardEvent &e) {
        return e.element == element && e.kind == kind;
    }));
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    Moment now = make_moment(2026, 12, 14, 13, 30);
    std::unique_ptr<QTemporaryDir> settings_root;
    QPointer<Coinhaven> widget;
    QAccessible::UpdateHandler previous_handler = nullptr;

    AmountCanvas *amount() const { return part<AmountCanvas>(widget, "amount_canvas"); }
    ProgressCanvas *bar() const { return part<ProgressCanvas>(widget, "progress_canvas"); }
    QString name_of(QObject *element) const {
        return interface_of(element)->text(QAccessible::Name);
    }

  private slots:
    void initTestCase() {
        // Events reach the handler only while accessibility is on, which on a desktop the
        // screen reader's bridge switches; the offscreen platform has none, so the test does.
        QPlatformAccessibility *bridge =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        bridge->setActive(true);
        QVERIFY(QAccessible::isActive());
        previous_handler = QAccessible::installUpdateHandler(hear);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(previous_handler); }

    void init() {
        now = make_moment(2026, 12, 14, 13, 30);
        settings_root = std::make_unique<QTemporaryDir>();
        widget =
            new Coinhaven(SettingsLocations::under(settings_root->path()), [this] { return now; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        heard.clear();
    }
    void cleanup() { delete widget; }

    void the_canvases_read_as_the_figures_they_paint() {
        QAccessibleInterface *amount_reading = interface_of(amount());
        QCOMPARE(amount_reading->role(), QAccessible::StaticText);
        QCOMPARE(amount_reading->text(QAccessible::Name), "今天已经赚到 ¥229.89");

        QAccessibleInterface *bar_reading = interface_of(bar());
        QCOMPARE(bar_reading->role(), QAccessible::ProgressBar);
        QCOMPARE(bar_reading->text(QAccessible::Name), "班次进度");
        QCOMPARE(bar_reading->text(QAccessible::Value), "50.0%");
        QAccessibleValueInterface *value = bar_reading->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), 50.0);
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 100.0);
        // Shown, and where they are painted, so that a screen reader's review finds them.
        for (QWidget *canvas : {static_cast<QWidget *>(amount()), static_cast<QWidget *>(bar())}) {
            QVERIFY(!interface_of(canvas)->state().invisible);
            QCOMPARE(interface_of(canvas)->rect(),
                     QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()));
        }
    }

    // While nobody sees the window it does not refresh, yet a screen reader that asks then gets
    // the figures of that moment, not those of the moment it was hidden.
    void a_hidden_window_reads_the_figures_of_the_moment() {
        widget->hide();
        QTRY_VERIFY(!widget->windowHandle()->isExposed());
        now = make_moment(2026, 12, 14, 17, 0);
        QCOMPARE(name_of(amount()), "今天已经赚到 ¥408.68");
        QCOMPARE(interface_of(bar())->text(QAccessible::Value), "88.9%");
        QCOMPARE(interface_of(bar())->valueInterface()->currentValue().toDouble(),
                 8.0 / 9.0 * 100.0);
    }

    void the_fields_read_as_their_captions() {
        part<QAbstractButton>(widget, "page_button")->click();
        QStringList names;
        for (auto *field : part(widget, "fields")->findChildren<SettingsField *>()) {
            QAccessibleInterface *reading = interface_of(field);
            QCOMPARE(reading->role(), QAccessible::EditableText);
            QVERIFY(!reading->state().invisible);
            names << reading->text(QAccessible::Name) + " " + reading->text(QAccessible::Value);
        }
        QCOMPARE(names, QStringList({"月薪（元） 10000", "每月计薪工作日 21.75", "上班时间 09:00",
                                     "下班时间 18:00"}));
    }

    // Each day reads as a check box under its full name, checked on a rest day, with what a
    // checked day means; a screen reader's toggle switches it as a click would, and hears it.
    void the_rest_days_read_as_check_boxes_named_by_their_days_data() {
        QTest::addColumn<QList<int>>("rest");
        QTest::addColumn<QStringList>("readings");
        const auto readings = [](const QString &checked) {
            QStringList read;
            for (int day = 0; day < 7; ++day) {
                read << QString("星期%1 %2 (休息日)")
                            .arg(QString("一二三四五六日").at(day))
                            .arg(checked.at(day) == 'x' ? "[x]" : "[ ]");
            }
            return read;
        };
        QTest::newRow("none") << QList<int>{} << readings("-------");
        QTest::newRow("the weekend") << QList<int>{6, 7} << readings("-----xx");
        QTest::newRow("Monday and Friday") << QList<int>{1, 5} << readings("x---x--");
    }
    void the_rest_days_read_as_check_boxes_named_by_their_days() {
        QFETCH(QList<int>, rest);
        QFETCH(QStringList, readings);
        part<QAbstractButton>(widget, "page_button")->click();
        auto *row = part<RestDaysRow>(widget, "rest_days_row");
        RestDays shown;
        for (const int day : rest) {
            shown.set(day, true);
        }
        row->show_days(shown);
        const auto days = row->findChildren<RestDayToggle *>();
        const auto reading = [&](RestDayToggle *day) {
            QAccessibleInterface *found = interface_of(day);
            return QString("%1 %2 (%3)")
                .arg(found->text(QAccessible::Name), found->state().checked ? "[x]" : "[ ]",
                     found->text(QAccessible::Description));
        };
        QStringList read;
        for (RestDayToggle *day : days) {
            QCOMPARE(interface_of(day)->role(), QAccessible::CheckBox);
            QVERIFY(interface_of(day)->state().checkable);
            QVERIFY(interface_of(day)->state().focusable);
            QVERIFY(!interface_of(day)->state().invisible);
            read << reading(day);
        }
        QCOMPARE(read, readings);

        RestDayToggle *wednesday = days.at(2);
        QSignalSpy edits(row, &RestDaysRow::days_edited);
        heard.clear();
        interface_of(wednesday)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.at(0).at(0).value<RestDays>().has(3), !shown.has(3));
        QCOMPARE(reading(wednesday),
                 QString("星期三 %1 (休息日)").arg(shown.has(3) ? "[ ]" : "[x]"));
        QCOMPARE(heard_count(wednesday, QAccessible::StateChanged), 1);
    }

    // The pin button's label names the state; a screen reader hears what it switches and
    // whether that is on, and the tooltip as the description.
    void the_title_buttons_read_as_what_they_do() {
        const auto reading = [&](const char *button) {
            QAccessibleInterface *found = interface_of(part<QAbstractButton>(widget, button));
            QString text = found->text(QAccessible::Name);
            if (found->state().checkable) {
                text += found->state().checked ? " [x]" : " [ ]";
            }
            return text + " (" + found->text(QAccessible::Description) + ")";
        };
        QCOMPARE(reading("page_button"), "设置 (打开设置（也可双击金额）)");
        QCOMPARE(reading("pin_button"), "置顶 [x] (点击后不再保持在最前)");
        QCOMPARE(reading("close_button"), "关闭 (关闭（Esc）)");
        part<QAbstractButton>(widget, "pin_button")->click();
        QCOMPARE(reading("pin_button"), "置顶 [ ] (点击后保持在最前)");
        part<QAbstractButton>(widget, "page_button")->click();
        QCOMPARE(reading("page_button"), "返回 (返回主页（Esc）)");
        QCOMPARE(interface_of(part<QAbstractButton>(widget, "page_button"))->role(),
                 QAccessible::Button);
        QCOMPARE(interface_of(part<QAbstractButton>(widget, "close_button"))->role(),
                 QAccessible::Button);

        // Switched as a screen reader switches it, with no click: the window follows.
        QAccessibleInterface *pin = interface_of(part<QAbstractButton>(widget, "pin_button"));
        QCOMPARE(pin->role(), QAccessible::CheckBox);
        QCOMPARE(pin->actionInterface()->actionNames(),
                 QStringList({QAccessibleActionInterface::toggleAction()}));
        for (const bool on_top : {true, false}) {
            pin->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(reading("pin_button"),
                     on_top ? "置顶 [x] (点击后不再保持在最前)" : "置顶 [ ] (点击后保持在最前)");
            QCOMPARE(widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on_top);
        }
    }

    // Four times a second the figures change, and a screen reader that asks reads the new
    // ones; none of these changes is announced in a few seconds, at most one.
    void the_changing_figures_are_read_on_request_and_not_announced_each_time() {
        // The handler hears the canvases when they do announce.
        amount()->reading()->announce();
        bar()->reading()->announce();
        QCOMPARE(heard_count(amount(), QAccessible::NameChanged), 1);
        QCOMPARE(heard_count(bar(), QAccessible::ValueChanged), 1);
        heard.clear();

        QStringList amounts_read;
        QList<double> percents_read;
        for (int refresh = 0; refresh < 3 * 4; ++refresh) {
            // The clock runs a minute per refresh, so that every refresh shows a new amount.
            now = now + std::chrono::minutes(1);
            const QString painted = amount()->texts().back().text;
            QTRY_VERIFY(amount()->texts().back().text != painted);
            amounts_read << name_of(amount());
            QCOMPARE(amounts_read.back(), "今天已经赚到 " + amount()->texts().back().text);
            percents_read << interface_of(bar())->valueInterface()->currentValue().toDouble();
        }
        QCOMPARE(amounts_read.removeDuplicates(), 0);
        QVERIFY2(percents_read.back() > percents_read.front(), qPrintable(amounts_read.join(", ")));
        QVERIFY2(heard_count(amount(), QAccessible::NameChanged) <= 1,
                 qPrintable(QString::number(heard_count(amount(), QAccessible::NameChanged))));
        QVERIFY(heard_count(bar(), QAccessible::ValueChanged) <= 1);
    }

    // Refresh by refresh (one string per refresh: amount and percent), whether the figures are
    // announced, with four refreshes between announcements.
    void the_pace_of_announcements_data() {
        QTest::addColumn<QStringList>("refreshes");
        QTest::addColumn<QString>("announced");
        QTest::newRow("changing at every refresh")
            << QStringList({"1 0%", "2 0%", "3 0%", "4 0%", "5 0%", "6 0%", "7 0%", "8 0%", "9 1%"})
            << "---x---x-";
        QTest::newRow("unchanged figures once")
            << QStringList({"1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%"})
            << "---x----";
        QTest::newRow("a change after a quiet spell at once")
            << QStringList(
                   {"1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "2 0%", "3 0%"})
            << "---x----x-";
        QTest::newRow("the percent alone")
            << QStringList({"1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 0%", "1 1%"})
            << "---x---x";
    }
    void the_pace_of_announcements() {
        QFETCH(QStringList, refreshes);
        QFETCH(QString, announced);
        AnnouncementPace pace(4);
        QString said;
        for (const QString &figures : refreshes) {
            said += pace.due(figures.section(' ', 0, 0), figures.section(' ', 1, 1)) ? 'x' : '-';
        }
        QCOMPARE(said, announced);
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
