// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The window's one context menu: where a right click and the keyboard open it, its four entries
// (the page switch, 置顶, 开机启动, 退出) and what each does, that the entries and the title
// buttons show the same actions, and that dragging, the double-click on the amount and Escape
// behave as before. What 开机启动 writes is tst_window_menu_autostart_posix's, and on Windows
// tst_autostart_windows's. And a field's own edit menu: Qt's, in Chinese and in the window menu's
// look.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "menu_fixture.h"
#include "pixel_count.h"
#include "style/style.h"
#include "test_files.h"
#include "widget_test_main.h"
#include "window/rest_day_toggle.h"
#include "window/rest_days_row.h"
#include "window/settings_field.h"

namespace {

QAbstractButton *button(const QObject *widget, const char *name) {
    return part<QAbstractButton>(widget, name);
}

}  // namespace

class TestWindowMenu : public QObject, MenuFixture {
    Q_OBJECT

    // An open menu holds the keyboard; otherwise the widget has it.
    void press_escape() {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick((popup ? popup : widget.data())->windowHandle(), Qt::Key_Escape);
    }

  private slots:
    void init() { start_widget(); }
    void cleanup() { delete widget; }

    void a_right_click_on_the_title_opens_the_menu_data() {
        QTest::addColumn<QString>("grip");
        QTest::newRow("title bar") << "titlebar";
        QTest::newRow("title label") << "label";
    }
    void a_right_click_on_the_title_opens_the_menu() {
        QFETCH(QString, grip);
        QWidget *target = grip == "label"
                              ? static_cast<QWidget *>(part<QLabel>(widget, "title_label"))
                              : part(widget, "titlebar");
        const QPoint at = grip == "label" ? target->rect().center() : QPoint(150, 23);
        right_click(target, at);
        QVERIFY(menu()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), menu());
        QCOMPARE(menu()->pos(), target->mapToGlobal(at));
        QStringList entries;
        for (const QAction *action : menu()->actions()) {
            entries << (action->isSeparator()
                            ? "—"
                            : action->text() + (action->isCheckable()
                                                    ? action->isChecked() ? " [x]" : " [ ]"
                                                    : ""));
        }
        QCOMPARE(entries, QStringList({"设置", "置顶 [x]", "开机启动 [ ]", "—", "退出"}));
    }

    void each_entry_does_what_its_button_does() {
        open_menu();
        click_entry(action("page_action"));
        QCOMPARE(button(widget, "page_button")->text(), "返回");
        QCOMPARE(widget->size(), QSize(390, 424));
        open_menu();
        QCOMPARE(action("page_action")->text(), "返回");
        click_entry(action("page_action"));
        QCOMPARE(widget->size(), QSize(390, 252));

        open_menu();
        QVERIFY(action("pin_action")->isChecked());
        click_entry(action("pin_action"));
        QVERIFY(!widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(button(widget, "pin_button")->text(), "普通");
        QTRY_VERIFY(read_file(settings_path()).contains("\"topmost\": false"));
        open_menu();
        QVERIFY(!action("pin_action")->isChecked());
        click_entry(action("pin_action"));
        QCOMPARE(button(widget, "pin_button")->text(), "置顶");

        QVERIFY(QFile::remove(settings_path()));
        open_menu();
        click_entry(action("quit_action"));
        QTRY_VERIFY(widget.isNull());
        QVERIFY(read_file(settings_path()).contains("\"topmost\": true"));  // saved as it closed
    }

    // One action per command: the menu's entries are the window's actions, and whatever
    // switches one (a title button, an entry, a screen reader) shows in every control alike,
    // with no copy of the state to fall out of step.
    void the_entries_and_the_title_buttons_show_one_action_each() {
        open_menu();
        const QList<QAction *> entries = menu()->actions();
        menu()->close();
        for (const char *name : {"page_action", "pin_action", "autostart_action", "quit_action"}) {
            QVERIFY2(entries.contains(action(name)), name);
        }
        button(widget, "pin_button")->click();
        QVERIFY(!action("pin_action")->isChecked());
        QVERIFY(!widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        action("pin_action")->trigger();
        QVERIFY(widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(button(widget, "pin_button")->isChecked());
        QCOMPARE(button(widget, "pin_button")->text(), "置顶");
        QCOMPARE(button(widget, "pin_button")->toolTip(), "点击后不再保持在最前");

        action("page_action")->trigger();
        QCOMPARE(widget->size(), QSize(390, 424));
        QCOMPARE(button(widget, "page_button")->text(), "返回");
        QCOMPARE(button(widget, "page_button")->toolTip(), "返回主页（Esc）");
        button(widget, "page_button")->click();
        QCOMPARE(widget->size(), QSize(390, 252));
        QCOMPARE(action("page_action")->text(), "设置");

        // × is 退出.
        QSignalSpy quit(action("quit_action"), &QAction::triggered);
        button(widget, "close_button")->click();
        QCOMPARE(quit.count(), 1);
        QTRY_VERIFY(widget.isNull());
    }

    void the_menu_key_and_shift_f10_open_it_without_a_mouse_data() {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::newRow("Menu") << QKeyCombination(Qt::Key_Menu);
        QTest::newRow("Shift+F10") << QKeyCombination(Qt::SHIFT | Qt::Key_F10);
    }
    void the_menu_key_and_shift_f10_open_it_without_a_mouse() {
        QFETCH(QKeyCombination, keys);
        QCOMPARE(QApplication::focusWidget(), nullptr);  // nothing on the main page takes it
        QTest::keyClick(widget->windowHandle(), keys.key(), keys.keyboardModifiers());
        QTRY_VERIFY(menu_open());
        // Below the title.
        const QRect title(part<QLabel>(widget, "title_label")->mapToGlobal(QPoint(0, 0)),
                          part<QLabel>(widget, "title_label")->size());
        QCOMPARE(menu()->pos().x(), title.left());
        QVERIFY(menu()->pos().y() > title.bottom());
        // Down the entries and in: the first one switches the page.
        QTest::keyClick(menu()->windowHandle(), Qt::Key_Down);
        QTest::keyClick(menu()->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(!menu()->isVisible());
        QCOMPARE(widget->size(), QSize(390, 424));
        // In a field the same keys open the field's own edit menu.
        auto *field = part(widget, "fields")->findChild<SettingsField *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(widget->windowHandle(), keys.key(), keys.keyboardModifiers());
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QVERIFY(QApplication::activePopupWidget() != menu());
        QApplication::activePopupWidget()->close();
    }

    void a_field_s_edit_menu_speaks_chinese_in_the_window_menu_s_look_data() {
        QTest::addColumn<bool>("by_keyboard");
        QTest::newRow("right click") << false;
        QTest::newRow("Menu key") << true;
    }
    void a_field_s_edit_menu_speaks_chinese_in_the_window_menu_s_look() {
        QFETCH(bool, by_keyboard);
        button(widget, "page_button")->click();
        auto *field = part(widget, "fields")->findChild<SettingsField *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        if (by_keyboard) {
            QTest::keyClick(widget->windowHandle(), Qt::Key_Menu);
        } else {
            right_click(field, field->rect().center());
        }
        QMenu *edit_menu = nullptr;
        QTRY_VERIFY((edit_menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QVERIFY(!menu_open());  // the field's own, not the window's

        // Qt's own entries, with their keys after a tab, which the look sets apart.
        QStringList entries;
        for (const QAction *action : edit_menu->actions()) {
            const QString label = action->text().section('\t', 0, 0);
            entries << (action->isSeparator() ? "—" : label);
            QVERIFY2(!QString(label)
                          .remove(QRegularExpression("\\(&[A-Z]\\)$"))
                          .contains(QRegularExpression("[A-Za-z]")),
                     qPrintable(label));
        }
        QCOMPARE(entries, QStringList({"撤消(&U)", "重做(&R)", "—", "剪切(&T)", "复制(&C)",
                                       "粘贴(&P)", "删除", "—", "全选"}));

        QCOMPARE(edit_menu->font(), interface_font(TYPE_SIZES.caption));
        const QImage image = edit_menu->grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), qcolor(COLORS.border));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), qcolor(COLORS.border));
        const QList<QAction *> actions = edit_menu->actions();
        const QRect undo = edit_menu->actionGeometry(actions[0]);  // nothing to undo yet
        const QRect copy = edit_menu->actionGeometry(actions[4]);
        QVERIFY(!actions[0]->isEnabled() && actions[4]->isEnabled());
        QCOMPARE(image.pixelColor(copy.left() + 2, copy.top() + 1), qcolor(COLORS.window));
        const QRect copy_text(copy.left() + 28, copy.top(), copy.width() / 2 - 28, copy.height());
        const QRect copy_keys(copy.center().x(), copy.top(), copy.width() / 2, copy.height());
        const QRect undo_text(undo.left() + 28, undo.top(), undo.width() / 2 - 28, undo.height());
        // Antialiased strokes a pixel wide reach their colour in few pixels; the muted texts
        // never come near the bright one.
        QVERIFY(pixels_near(image, qcolor(COLORS.text), 90, copy_text) > 20);
        for (const QRect &muted : {copy_keys, undo_text}) {
            QVERIFY(pixels_near(image, qcolor(COLORS.muted), 30, muted) > 10);
            QCOMPARE(pixels_near(image, qcolor(COLORS.text), 90, muted), 0);
        }
        edit_menu->close();
    }

    void right_clicks_anywhere_but_in_a_field_open_the_menu_data() {
        QTest::addColumn<QString>("element");
        QTest::newRow("amount") << "amount";
        QTest::newRow("status line") << "status";
        QTest::newRow("progress bar") << "progress";
        QTest::newRow("page button") << "page";
        QTest::newRow("pin button") << "pin";
        QTest::newRow("close button") << "close";
        QTest::newRow("settings field") << "field";
        QTest::newRow("settings page") << "settings page";
        QTest::newRow("rest day") << "rest day";
    }
    void right_clicks_anywhere_but_in_a_field_open_the_menu() {
        QFETCH(QString, element);
        if (element == "field" || element == "settings page" || element == "rest day") {
            button(widget, "page_button")->click();
        }
        // Looked up once the page is open: the settings page is made when first opened.
        const QHash<QString, std::function<QWidget *()>> targets{
            {"amount", [&] { return part<AmountCanvas>(widget, "amount_canvas"); }},
            {"status", [&] { return part<QLabel>(widget, "status_label"); }},
            {"progress", [&] { return part<ProgressCanvas>(widget, "progress_canvas"); }},
            {"page", [&] { return button(widget, "page_button"); }},
            {"pin", [&] { return button(widget, "pin_button"); }},
            {"close", [&] { return button(widget, "close_button"); }},
            {"field", [&] { return part(widget, "fields")->findChild<SettingsField *>(); }},
            {"settings page", [&] { return part<QLabel>(widget, "hint_label"); }},
            {"rest day",
             [&] { return part(widget, "rest_days_row")->findChild<RestDayToggle *>(); }},
        };
        QWidget *target = targets.value(element)();
        const QString page_text = button(widget, "page_button")->text();
        right_click(target, target->rect().center());
        // A field keeps the edit menu of its own.
        QCOMPARE(menu_open(), element != "field");
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        // Nor does a right click act as a left one.
        QVERIFY(widget);
        QCOMPARE(button(widget, "page_button")->text(), page_text);
        if (const auto *row = widget->findChild<RestDaysRow *>()) {
            QVERIFY(row->days().empty());
        }
    }

    void dragging_and_the_double_click_still_work_beside_the_menu() {
        open_menu();
        press_escape();
        QTRY_VERIFY(!menu()->isVisible());

        const QPoint start = widget->pos();
        const QPoint grip = part(widget, "titlebar")->mapTo(widget, QPoint(150, 23));
        QTest::mousePress(widget->windowHandle(), Qt::LeftButton, {}, grip);
        QVERIFY(!menu()->isVisible());
        QTest::mouseMove(widget->windowHandle(), grip + QPoint(50, -20));
        // The window has followed the pointer, which is over the same spot of the bar again.
        QTest::mouseRelease(widget->windowHandle(), Qt::LeftButton, {}, grip);
        QCOMPARE(widget->pos(), start + QPoint(50, -20));
        QVERIFY(!menu()->isVisible());

        const QPoint amount =
            part<AmountCanvas>(widget, "amount_canvas")->mapTo(widget, QPoint(170, 40));
        QTest::mouseDClick(widget->windowHandle(), Qt::LeftButton, {}, amount);
        QCOMPARE(button(widget, "page_button")->text(), "返回");
        QCOMPARE(widget->size(), QSize(390, 424));
        QVERIFY(!menu()->isVisible());
    }

    void escape_closes_the_open_menu_first() {
        button(widget, "page_button")->click();
        open_menu();
        press_escape();
        QTRY_VERIFY(!menu()->isVisible());
        QCOMPARE(button(widget, "page_button")->text(), "返回");

        press_escape();
        QCOMPARE(button(widget, "page_button")->text(), "设置");
        open_menu();
        press_escape();
        QTRY_VERIFY(!menu()->isVisible());
        QTest::qWait(100);
        QVERIFY(widget);
        QVERIFY(widget->isVisible());

        press_escape();
        QTRY_VERIFY(widget.isNull());
    }

    // A check entry ticked and not: 置顶 while the window is on top, and after the pin button.
    void the_menu_wears_the_widget_s_palette_and_a_gold_check_mark() {
        for (const bool on : {true, false}) {
            if (!on) {
                button(widget, "pin_button")->click();
            }
            open_menu();
            QCOMPARE(menu()->font(), interface_font(9));
            const QImage image = menu()->grab().toImage();
            menu()->close();
            const QRect entry = menu()->actionGeometry(action("pin_action"));
            const QRect check_column(entry.left(), entry.top(), 28, entry.height());
            // The longest entry's text, 开机启动: enough strokes whatever the rasteriser.
            const QRect text_area =
                menu()->actionGeometry(action("autostart_action")).adjusted(28, 0, 0, 0);
            QCOMPARE(image.pixelColor(0, 0), qcolor(COLORS.border));
            QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1),
                     qcolor(COLORS.border));
            QCOMPARE(image.pixelColor(entry.right() - 1, entry.top() + 1), qcolor(COLORS.window));
            QCOMPARE(pixels_near(image, qcolor(COLORS.gold), 24, check_column) > 8, on);
            // The box shows, empty or ticked: its four sides, 12 px each.
            QVERIFY(pixels_near(image, qcolor(COLORS.border), 0, check_column) >= 40);
            // Antialiased strokes a pixel wide reach their colour in few pixels.
            QVERIFY(pixels_near(image, qcolor(COLORS.text), 90, text_area) > 20);
        }
    }
};

DAYGILD_WIDGET_TEST_MAIN(TestWindowMenu)
#include "tst_window_menu.moc"
