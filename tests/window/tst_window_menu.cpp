// The window's one context menu: where a right click and the keyboard open it, its four entries
// (the page switch, 置顶, 开机启动, 退出) and what each does, that 开机启动 writes and removes the
// start-at-login entry and shows what is on disk each time the menu opens, that a failed write
// changes nothing, and that dragging, the double-click on the amount and Escape behave as before.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "display/amount_canvas.h"
#include "display/progress_canvas.h"
#include "file_size_limit_posix.h"
#include "platform/autostart.h"
#include "platform/desktop_entry_posix.h"
#include "style/style.h"
#include "test_files.h"
#include "widget_parts.h"
#include "window/coinhaven.h"
#include "window/settings_field.h"
#include "window/title_button.h"
#include "window/window_menu.h"

namespace {

const QString ENTRY_NAME = QStringLiteral("io.github.daygild.Daygild.desktop");

// How many pixels of `image` inside `area` are within `tolerance` (summed over red, green and
// blue) of `colour`.
int pixels_near(const QImage &image, const QRect &area, const QColor &colour, int tolerance) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                tolerance) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

class TestWindowMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QPointer<Coinhaven> widget;

    QString user_entry() const { return root->filePath("config/autostart/" + ENTRY_NAME); }
    QString system_entry() const { return root->filePath("system/autostart/" + ENTRY_NAME); }
    QString settings_path() const { return root->filePath("Goldmere/settings.json"); }
    QString program() const { return QCoreApplication::applicationFilePath(); }
    WindowMenu *menu() const { return part<WindowMenu>(widget, "window_menu"); }
    bool checked() const { return menu()->autostart_action()->isChecked(); }

    // Through the window, as the system delivers it: Qt turns the press into a context-menu
    // request for the element under the pointer.
    void right_click(QWidget *target, QPoint local) {
        QTest::mouseClick(widget->windowHandle(), Qt::RightButton, {},
                          target->mapTo(widget, local));
    }
    void open_menu() {
        right_click(part(widget, "titlebar"), {150, 23});
        QVERIFY(menu()->isVisible());
    }
    void click_entry(QAction *entry = nullptr) {
        QVERIFY(menu()->isVisible());
        const QPoint middle =
            menu()->actionGeometry(entry ? entry : menu()->autostart_action()).center();
        QTest::mouseClick(menu(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!menu()->isVisible());
    }
    // An open menu holds the keyboard; otherwise the widget has it.
    void press_escape() {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick((popup ? popup : widget.data())->windowHandle(), Qt::Key_Escape);
    }

  private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", root->filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", root->filePath("system").toUtf8());
        const Moment noon = make_moment(2026, 12, 14, 12, 0);
        widget = new Coinhaven(SettingsLocations::under(root->path()), [noon] { return noon; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowActive(widget));
    }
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

    void the_entry_switches_start_at_login_and_reads_it_back() {
        open_menu();
        QVERIFY(!checked());
        click_entry();
        const QByteArray entry = read_file(user_entry());
        QCOMPARE(desktop_entry_value(entry, u"Exec"), desktop_exec(program()));
        QVERIFY(checked());

        open_menu();
        QVERIFY(checked());
        click_entry();
        QVERIFY(!QFileInfo::exists(user_entry()));
        QVERIFY(!checked());
        open_menu();
        QVERIFY(!checked());

        // The settings file keeps its seven members and is not even written for the switch.
        QTest::qWait(600);
        QVERIFY(!QFileInfo::exists(settings_path()));
        widget->destroy();
        QTRY_VERIFY(widget.isNull());
        const QJsonObject saved = QJsonDocument::fromJson(read_file(settings_path())).object();
        QCOMPARE(saved.keys(), QStringList({"end_time", "monthly_salary", "start_time", "topmost",
                                            "workdays", "x", "y"}));
    }

    void changes_made_elsewhere_show_at_the_next_opening() {
        open_menu();
        click_entry();
        QVERIFY(QFile::remove(user_entry()));
        open_menu();
        QVERIFY(!checked());
        menu()->close();

        write_file(user_entry(), autostart_entry(program(), false));
        open_menu();
        QVERIFY(checked());
        menu()->close();

        // A session manager's switch, and an entry in the system's folder that none masks.
        write_file(user_entry(), read_file(user_entry()) + "Hidden=true\n");
        open_menu();
        QVERIFY(!checked());
        menu()->close();
        QVERIFY(QFile::remove(user_entry()));
        write_file(system_entry(), autostart_entry(program(), false));
        open_menu();
        QVERIFY(checked());
    }

    void a_failed_write_leaves_the_check_mark_data() {
        QTest::addColumn<bool>("on_before");
        QTest::newRow("switching on") << false;
        // Off takes a write here: a hidden entry of the user's, to mask the system's.
        QTest::newRow("switching off") << true;
    }
    void a_failed_write_leaves_the_check_mark() {
        QFETCH(bool, on_before);
        if (on_before) {
            write_file(system_entry(), autostart_entry(program(), false));
        }
        QVERIFY(QDir().mkpath(root->filePath("config/autostart")));
        open_menu();
        QCOMPARE(checked(), on_before);
        {
            const FileSizeLimit full_disk(64);
            click_entry();
        }
        QCOMPARE(checked(), on_before);
        QVERIFY(QDir(root->filePath("config/autostart")).isEmpty());
        // Silent: no dialog, no other window.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            QVERIFY2(window == widget || !window->isVisible(), qPrintable(window->objectName()));
        }
        open_menu();
        QCOMPARE(checked(), on_before);
    }

    void each_entry_does_what_its_button_does() {
        open_menu();
        click_entry(menu()->page_action());
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "返回");
        QCOMPARE(widget->size(), QSize(390, 424));
        open_menu();
        QCOMPARE(menu()->page_action()->text(), "返回");
        click_entry(menu()->page_action());
        QCOMPARE(widget->size(), QSize(390, 252));

        open_menu();
        QVERIFY(menu()->pin_action()->isChecked());
        click_entry(menu()->pin_action());
        QVERIFY(!widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "普通");
        QTRY_VERIFY(read_file(settings_path()).contains("\"topmost\": false"));
        open_menu();
        QVERIFY(!menu()->pin_action()->isChecked());
        click_entry(menu()->pin_action());
        QCOMPARE(part<QAbstractButton>(widget, "pin_button")->text(), "置顶");

        QVERIFY(QFile::remove(settings_path()));
        open_menu();
        click_entry(menu()->quit_action());
        QTRY_VERIFY(widget.isNull());
        QVERIFY(read_file(settings_path()).contains("\"topmost\": true"));  // saved as it closed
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
        QTRY_VERIFY(menu()->isVisible());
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
    }
    void right_clicks_anywhere_but_in_a_field_open_the_menu() {
        QFETCH(QString, element);
        if (element == "field" || element == "settings page") {
            part<QAbstractButton>(widget, "page_button")->click();
        }
        const QHash<QString, QWidget *> targets{
            {"amount", part<AmountCanvas>(widget, "amount_canvas")},
            {"status", part<QLabel>(widget, "status_label")},
            {"progress", part<ProgressCanvas>(widget, "progress_canvas")},
            {"page", part<QAbstractButton>(widget, "page_button")},
            {"pin", part<QAbstractButton>(widget, "pin_button")},
            {"close", part<QAbstractButton>(widget, "close_button")},
            {"field", part(widget, "fields")->findChild<SettingsField *>()},
            {"settings page", part<QLabel>(widget, "hint_label")},
        };
        QWidget *target = targets.value(element);
        const QString page_text = part<QAbstractButton>(widget, "page_button")->text();
        right_click(target, target->rect().center());
        // A field keeps the edit menu of its own.
        QCOMPARE(menu()->isVisible(), element != "field");
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        // Nor does a right click act as a left one.
        QVERIFY(widget);
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), page_text);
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
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "返回");
        QCOMPARE(widget->size(), QSize(390, 424));
        QVERIFY(!menu()->isVisible());
    }

    void escape_closes_the_open_menu_first() {
        part<QAbstractButton>(widget, "page_button")->click();
        open_menu();
        press_escape();
        QTRY_VERIFY(!menu()->isVisible());
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "返回");

        press_escape();
        QCOMPARE(part<QAbstractButton>(widget, "page_button")->text(), "设置");
        open_menu();
        press_escape();
        QTRY_VERIFY(!menu()->isVisible());
        QTest::qWait(100);
        QVERIFY(widget);
        QVERIFY(widget->isVisible());

        press_escape();
        QTRY_VERIFY(widget.isNull());
    }

    void the_menu_wears_the_widget_s_palette_and_a_gold_check_mark() {
        QCOMPARE(menu()->font(), interface_font(9));
        write_file(user_entry(), autostart_entry(program(), false));
        for (const bool on : {true, false}) {
            if (!on) {
                QVERIFY(QFile::remove(user_entry()));
            }
            open_menu();
            const QImage image = menu()->grab().toImage();
            menu()->close();
            const QRect entry = menu()->actionGeometry(menu()->autostart_action());
            const QRect check_column(entry.left(), entry.top(), 28, entry.height());
            const QRect text_area = entry.adjusted(28, 0, 0, 0);
            QCOMPARE(image.pixelColor(0, 0), qcolor(COLORS.border));
            QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1),
                     qcolor(COLORS.border));
            QCOMPARE(image.pixelColor(entry.right() - 1, entry.top() + 1), qcolor(COLORS.window));
            QCOMPARE(pixels_near(image, check_column, qcolor(COLORS.gold), 24) > 8, on);
            // The box shows, empty or ticked: its four sides, 12 px each.
            QVERIFY(pixels_near(image, check_column, qcolor(COLORS.border), 0) >= 40);
            // Antialiased strokes a pixel wide reach their colour in few pixels.
            QVERIFY(pixels_near(image, text_area, qcolor(COLORS.text), 90) > 20);
        }
    }
};

QTEST_MAIN(TestWindowMenu)
#include "tst_window_menu.moc"
