// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// On native Wayland the compositor places the window and keeps no window on top, and the window
// never learns where it stands: the widget saves the place and the on-top state that the file
// holds, takes a hand edit of them, and its pin says that on-top is not available. The widget
// runs in weston's headless compositor, through Qt's Wayland platform plug-in.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "pixel_count.h"
#include "style/style.h"
#include "test_files.h"
#include "weston_session_posix.h"
#include "widget_parts.h"
#include "widget_test_main.h"
#include "window/coinhaven.h"
#include "window/text_variable.h"
#include "window/texts.h"
#include "window/window_menu.h"

namespace {

const Moment NOON = make_moment(2026, 12, 14, 12, 0);
// Bounds for a loaded machine's first run: the window's first exposure, a debounced save.
constexpr int EXPOSE_WAIT_MS = 60000;
constexpr int SAVE_WAIT_MS = 30000;

// A settings file of the real layout: 146 bytes with the default texts, not on top.
QByteArray settings_text(const QByteArray &salary, int x, int y, bool topmost) {
    return "{\n  \"monthly_salary\": \"" + salary +
           "\",\n  \"workdays\": \"21.75\",\n  \"start_time\": \"09:00\",\n"
           "  \"end_time\": \"18:00\",\n  \"x\": " +
           QByteArray::number(x) + ",\n  \"y\": " + QByteArray::number(y) +
           ",\n  \"topmost\": " + (topmost ? "true" : "false") + "\n}";
}

}  // namespace

class TestWaylandWindow : public QObject {
    Q_OBJECT

  public:
    // Empty when the compositor runs, else why it does not.
    explicit TestWaylandWindow(QString no_compositor) : _no_compositor(std::move(no_compositor)) {}

  private:
    QString _no_compositor;
    std::unique_ptr<QTemporaryDir> root;
    QPointer<Coinhaven> widget;

    QString settings_file() const { return SettingsLocations::under(root->path()).CONFIG_FILE; }

    // Shown and configured by the compositor: only then does Qt report the place it gave, 0,0.
    void start_widget(const QByteArray &file) {
        write_file(settings_file(), file);
        widget = new Coinhaven(SettingsLocations::under(root->path()), [] { return NOON; });
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget, EXPOSE_WAIT_MS));
        QCOMPARE(QGuiApplication::platformName(), "wayland");
    }

  private slots:
    void init() {
        if (!_no_compositor.isEmpty()) {
            QSKIP(qPrintable(_no_compositor));
        }
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
    }
    void cleanup() { delete widget; }

    void the_saved_place_and_on_top_state_are_kept_data() {
        QTest::addColumn<bool>("topmost");
        QTest::addColumn<QString>("save");
        for (const bool topmost : {false, true}) {
            const char *const state = topmost ? "on top" : "not on top";
            for (const char *save : {"close", "drag on the title, close", "salary edit"}) {
                QTest::addRow("%s, %s", save, state) << topmost << QString::fromLatin1(save);
            }
        }
    }
    void the_saved_place_and_on_top_state_are_kept() {
        QFETCH(bool, topmost);
        QFETCH(QString, save);
        const QByteArray file = settings_text("10000", 200, 300, topmost);
        start_widget(file);
        if (save == "salary edit") {
            part<TextVariable>(widget, "salary_var")->set("12000");
            QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()),
                                      settings_text("12000", 200, 300, topmost), SAVE_WAIT_MS);
            return;
        }
        if (save.startsWith("drag")) {
            // The compositor moves the window, and says nowhere where to.
            QWidget *title_bar = part(widget, "titlebar");
            QTest::mousePress(title_bar, Qt::LeftButton, {}, {150, 23});
            QTest::mouseMove(title_bar, {250, 60});
            QTest::mouseRelease(title_bar, Qt::LeftButton, {}, {250, 60});
        }
        widget->close();
        QCOMPARE(read_file(settings_file()), file);
    }

    // Another copy or a hand edit moves the place and pins: a later save keeps the edit.
    void a_hand_edit_of_the_place_and_on_top_state_is_taken() {
        start_widget(settings_text("10000", 200, 300, false));
        write_file(settings_file(), settings_text("10000", 260, 340, true));
        part<TextVariable>(widget, "salary_var")->set("12000");
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()),
                                  settings_text("12000", 260, 340, true), SAVE_WAIT_MS);
        widget->close();
        QCOMPARE(read_file(settings_file()), settings_text("12000", 260, 340, true));
    }

    // Qt reports a place here that the window does not have: a visit to the settings page, which
    // may lift the window on X11, makes up none.
    void the_settings_page_keeps_the_place() {
        start_widget(settings_text("10000", 200, 300, false));
        QAction *page = part<QAction>(widget, "page_action");
        page->trigger();
        part<TextVariable>(widget, "salary_var")->set("12000");
        page->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(read_file(settings_file()),
                                  settings_text("12000", 200, 300, false), SAVE_WAIT_MS);
        widget->close();
        QCOMPARE(read_file(settings_file()), settings_text("12000", 200, 300, false));
    }

    // Pinned in the file, and no way to be on top here: the pin is off and cannot be used, and
    // the button, its tooltip and the menu say so.
    void the_pin_says_that_on_top_is_not_available() {
        start_widget(settings_text("10000", 200, 300, true));
        const QAction *pin = part<QAction>(widget, "pin_action");
        QVERIFY(!pin->isEnabled());
        QVERIFY(!pin->isChecked());
        auto *pin_button = part<QAbstractButton>(widget, "pin_button");
        QVERIFY(!pin_button->isEnabled());
        QVERIFY(!pin_button->isChecked());
        QCOMPARE(pin_button->text(), texts::ON_TOP);
        QCOMPARE(pin_button->toolTip(), texts::ON_TOP_UNAVAILABLE);
        // Dimmed: its text in the border colour, none of it in the muted grey of a usable pin.
        const QImage shot = pin_button->grab().toImage();
        QCOMPARE(pixels_near(shot, qcolor(COLORS.muted), 40), 0);
        QVERIFY(pixels_near(shot, qcolor(COLORS.border), 12) > 0);
        pin_button->click();
        QVERIFY(!pin->isChecked());

        // The menu is made by its first opening, a right click on the title.
        QTest::mouseClick(widget->windowHandle(), Qt::RightButton, {}, {150, 23});
        const auto *menu = part<WindowMenu>(widget, "window_menu");
        QCOMPARE(menu->actions().at(1), pin);
        QCOMPARE(pin->text(), texts::ON_TOP_UNAVAILABLE);
        widget->close();
        QCOMPARE(read_file(settings_file()), settings_text("10000", 200, 300, true));
    }
};

// The compositor comes first: Qt picks its platform when the application is made.
int main(int argc, char **argv) {
    WestonSession weston;
    QString no_compositor;
    if (weston.start()) {
        qputenv("XDG_RUNTIME_DIR", weston.runtime_folder().toUtf8());
        qputenv("WAYLAND_DISPLAY", WestonSession::socket().toUtf8());
        qputenv("QT_QPA_PLATFORM", "wayland");
        qunsetenv("DISPLAY");
    } else {
        no_compositor = QStringLiteral("no Wayland compositor: ") + weston.problem();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    set_up_application();
    TestWaylandWindow suite(no_compositor);
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_wayland_window.moc"
