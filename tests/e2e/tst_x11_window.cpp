// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Runs the real program on an X server of its own with openbox and drives it with xdotool.
// Every wait is bounded; every process started here is ended here.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "test_files.h"
#include "x_session.h"

namespace {

// Points of the window, in window coordinates, as the layout places them.
const QPoint TITLE_BAR(150, 29);
// Stands level with the title bar grip, so a drag that started this far right would press the
// button instead of moving the window.
const QPoint PIN_BUTTON(331, 29);
const QPoint AMOUNT(195, 113);
// Clicked only after the window has grown to the settings page.
const QPoint WORKDAYS_FIELD(287, 177);

}  // namespace

// One X server, started in initTestCase(), serves the whole suite, while init() and cleanup() give
// each test function, and each row of a data-driven one, a program and a settings folder of its
// own. No test may therefore count on what an earlier one saved or moved. The tests steer through
// xdotool and judge from outside: by window geometry, window properties, files on disk and the
// state of the process.
class TestX11Window : public QObject {
    Q_OBJECT

    XSession x11;
    // Declared after `x11` and before `widget`: members are destroyed in reverse order, so the
    // program ends while its folder and its display still exist.
    std::unique_ptr<QTemporaryDir> appdata;
    std::unique_ptr<Child> widget;
    QString window;

    // For the message of a failed check: what the processes of this suite printed.
    QString said() { return x11.said() + (widget ? widget->said() : QString()); }

    QString run(const QString &program, const QStringList &arguments) {
        return x11.run(program, arguments);
    }
    QString xdotool(const QStringList &arguments) { return run("xdotool", arguments); }

    QRect geometry() { return x11.window_geometry(window); }
    // xprop lists _NET_WM_STATE_ABOVE among the states while the window is kept on top. Output
    // without it, empty output included, reads as false.
    bool on_top() { return run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("ABOVE"); }
    // Asks for the geometry at each call, so the point follows a window that has moved. With the
    // window at (1500, 60), the pin button at (331, 29) is at (1831, 89) on the screen.
    QPoint on_screen(QPoint in_window) { return geometry().topLeft() + in_window; }
    void move_pointer(QPoint to) {
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    }
    // The program's visible windows: the widget, and its menu while that is open.
    QStringList visible_windows() {
        // Skipping empty parts makes "no window" an empty list; a plain split would give a list
        // with one empty string and a size of 1.
        return xdotool({"search", "--onlyvisible", "--class", "^daygild$"})
            .split('\n', Qt::SkipEmptyParts);
    }
    // Empty while there is no file yet, so a wait may poll it before the first save.
    QByteArray saved() {
        QFile file(appdata->filePath("Goldmere/settings.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private slots:
    // A failure here makes Qt Test skip the test functions, which could do nothing without a
    // display.
    void initTestCase() { QVERIFY2(x11.start(), qPrintable(x11.said())); }

    void init() {
        // A new, empty folder means that no settings file exists at the start, which is why the
        // tests can expect the default place, size and values.
        appdata = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = x11.environment();
        // These variables send the program's settings and its autostart entry into the temporary
        // folder, so a run does not touch the configuration of the user who starts the suite.
        environment.insert("APPDATA", appdata->path());
        environment.insert("XDG_CONFIG_HOME", appdata->filePath("config"));
        environment.insert("XDG_CONFIG_DIRS", appdata->filePath("system"));
        widget = std::make_unique<Child>(DAYGILD_EXE, QStringList{}, environment);
        // The id stays text, as xdotool and xprop take it as an argument. If no window shows, the
        // check below fails and the body of the test function does not run.
        window = x11.wait_for_window_named("^Daygild$");
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
    }
    // Also runs after a failed test function. Where the test has already ended the program with
    // Escape, destroying the Child has nothing left to stop.
    void cleanup() { widget.reset(); }

    void first_start_opens_top_right_on_top() {
        // Polled, because a window can be found before the window manager has finished placing it.
        // On the 1920 pixel wide screen, 1500 + 390 leaves 30 pixels free at the right edge.
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        QVERIFY(on_top());
        // The icon follows the first picture.
        QVERIFY2(wait_until([&] {
                     // xprop adds the type in brackets only when the property is set; for a
                     // missing one it prints the bare name and "not found".
                     return run("xprop", {"-id", window, "_NET_WM_ICON"})
                         .contains("_NET_WM_ICON(CARDINAL)");
                 }),
                 qPrintable(said()));
    }

    void a_drag_lands_exactly_and_is_saved_after_the_release() {
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        // Taken once, at (1650, 89), before the window moves. Worked out again inside the loop, it
        // would add the window's own movement to the pointer's.
        const QPoint grip = on_screen(TITLE_BAR);
        move_pointer(grip);
        xdotool({"mousedown", "1"});
        // Five steps of (10, -4) add up to (50, -20), which takes the corner from (1500, 60) to
        // (1550, 40). The pauses let the program handle the moves one by one instead of as a
        // single jump.
        for (int step = 1; step <= 5; ++step) {
            move_pointer(grip + QPoint(10 * step, -4 * step));
            QTest::qWait(30);
        }
        QVERIFY2(wait_until([&] { return geometry().topLeft() == QPoint(1550, 40); }),
                 qPrintable(said()));
        // Started before the button goes up, so the whole release is inside the measured time. A
        // file that already held the new position by then would be noticed on an early poll.
        QElapsedTimer since_release;
        since_release.start();
        xdotool({"mouseup", "1"});
        // Matching both lines with their line break and commas also fixes the order and the
        // indentation of the keys in the file.
        QVERIFY2(wait_until([&] { return saved().contains("\"x\": 1550,\n  \"y\": 40,"); }),
                 qPrintable(said()));
        QVERIFY(since_release.elapsed() >= 400);
        // Compares the size as well: a drag must move the window without resizing it.
        QCOMPARE(geometry(), QRect(1550, 40, 390, 252));
    }

    // The user edits the file by hand while the widget runs, then drags the widget: the save
    // of the drag keeps the hand edit.
    void a_hand_edit_outlives_a_drag() {
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        // The click on the pin makes the program write its settings, which gives the hand edit
        // below a file to start from.
        move_pointer(on_screen(PIN_BUTTON));
        xdotool({"click", "1"});
        // "topmost" is the last key, so finding it together with the closing brace shows that the
        // file was written to its end.
        QVERIFY2(wait_until([&] { return saved().endsWith("\"topmost\": false\n}"); }),
                 qPrintable(said()));
        // Only this one value changes. Were the old text not found, the file would stay as it was
        // and the comparison at the end would fail.
        write_file(appdata->filePath("Goldmere/settings.json"),
                   QByteArray(saved()).replace("\"workdays\": \"21.75\"", "\"workdays\": \"22\""));

        const QPoint grip = on_screen(TITLE_BAR);
        move_pointer(grip);
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            // Ends 50 to the left and 40 down, at (1450, 100).
            move_pointer(grip + QPoint(-10 * step, 8 * step));
            QTest::qWait(30);
        }
        QVERIFY2(wait_until([&] { return geometry().topLeft() == QPoint(1450, 100); }),
                 qPrintable(said()));
        xdotool({"mouseup", "1"});
        QVERIFY2(wait_until([&] { return saved().contains("\"x\": 1450,\n  \"y\": 100,"); }),
                 qPrintable(said()));
        // The whole file is compared, because three changes have to survive together: "workdays"
        // from the hand edit, the position from the drag and "topmost" from the click.
        QCOMPARE(saved(),
                 "{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"22\",\n"
                 "  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
                 "  \"x\": 1450,\n  \"y\": 100,\n  \"topmost\": false\n}");
    }

    void the_pin_button_takes_the_window_off_the_top() {
        // Has to come before the click: a window that is not on top yet would meet the `!on_top()`
        // below without the button having done anything.
        QVERIFY2(wait_until([&] { return on_top(); }), qPrintable(said()));
        move_pointer(on_screen(PIN_BUTTON));
        xdotool({"click", "1"});
        QVERIFY2(wait_until([&] { return !on_top(); }), qPrintable(said()));
        QVERIFY2(wait_until([&] { return saved().endsWith("\"topmost\": false\n}"); }),
                 qPrintable(said()));
        QCOMPARE(geometry(), QRect(1500, 60, 390, 252));  // not hidden, not moved
    }

    void a_double_click_on_the_amount_opens_the_settings_and_escape_returns() {
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        move_pointer(on_screen(AMOUNT));
        // Both clicks come from one xdotool call, 80 ms apart, so that starting a second process
        // cannot stretch them beyond a double click.
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        // The settings page shows from outside only as a greater height, 424 instead of 252;
        // corner and width stay.
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 424); }),
                 qPrintable(said()));

        move_pointer(on_screen(WORKDAYS_FIELD));
        xdotool({"click", "1"});
        // End puts the cursor behind "21.75", so the 5 makes it "21.755". Escape then leaves the
        // page, and the edit must be kept, not dropped.
        xdotool({"key", "End", "5", "Escape"});
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        QVERIFY2(wait_until([&] { return saved().contains("\"workdays\": \"21.755\","); }),
                 qPrintable(said()));
    }

    void the_menu_switches_start_at_login_and_escape_closes_it_first() {
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        // Lies under the XDG_CONFIG_HOME that init() set. The test sees the effect of the menu
        // entry by this file alone.
        const QString entry =
            appdata->filePath("config/autostart/io.github.daygild.Daygild.desktop");
        QString menu;
        const auto open_menu = [&] {
            move_pointer(on_screen(TITLE_BAR));
            xdotool({"click", "3"});
            const bool open = wait_until([&] {
                const QStringList windows = visible_windows();
                // The order in which xdotool lists the windows is not relied on: of exactly two,
                // the one that is not the widget is the menu. Any other number leaves `menu` empty
                // and the wait goes on.
                menu = windows.size() == 2 ? windows.at(windows.at(0) == window ? 1 : 0) : "";
                return !menu.isEmpty();
            });
            // As a person reads it before choosing: a menu closed by keys a few milliseconds
            // after it showed, faster than anyone types, can swallow the next click.
            QTest::qWait(300);
            return open;
        };
        QVERIFY(open_menu());
        // By the keyboard: 设置, 置顶, then 开机启动.
        xdotool({"key", "Down", "Down", "Down", "Return"});
        QVERIFY2(wait_until([&] { return QFile::exists(entry); }), qPrintable(said()));
        // The menu has to be gone before open_menu() runs again, since that counts two visible
        // windows and would take the old menu for a new one.
        QVERIFY2(wait_until([&] { return visible_windows() == QStringList{window}; }),
                 qPrintable(said()));

        QVERIFY(open_menu());
        xdotool({"key", "Escape"});
        QVERIFY2(wait_until([&] { return visible_windows() == QStringList{window}; }),
                 qPrintable(said()));
        // Leaves time for an Escape that wrongly reached the window behind the menu to end the
        // program, before the state is checked.
        QTest::qWait(300);
        QCOMPARE(widget->process().state(), QProcess::Running);
        QVERIFY(QFile::exists(entry));
        // With the menu closed, the same key now reaches the main page and ends the program.
        xdotool({"key", "Escape"});
        QVERIFY2(widget->process().waitForFinished(WAIT_MS), qPrintable(said()));
    }

    // X repeats a held key about every 40 ms after 660 ms; the repeats are no new presses.
    void a_held_escape_acts_once_data() {
        // The value picks the way in: "settings" opens the page by a double click, anything else
        // opens the title menu. The row names serve only the report.
        QTest::addColumn<QString>("from");
        QTest::newRow("settings page: back to the main page") << "settings";
        QTest::newRow("title menu: closed") << "menu";
    }
    void a_held_escape_acts_once() {
        QFETCH(QString, from);
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        if (from == "settings") {
            move_pointer(on_screen(AMOUNT));
            xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
            QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 424); }),
                     qPrintable(said()));
        } else {
            move_pointer(on_screen(TITLE_BAR));
            xdotool({"click", "3"});
            QVERIFY2(wait_until([&] { return visible_windows().size() == 2; }), qPrintable(said()));
        }
        xdotool({"keydown", "Escape"});
        // Long enough for many repeats: (2000 - 660) / 40 gives about 33. If one of them counted
        // as a new press, it would act on the main page and end the program.
        QTest::qWait(2000);
        xdotool({"keyup", "Escape"});
        // One condition for both rows: the menu is gone and the window is back at the height of
        // the main page.
        QVERIFY2(wait_until([&] {
                     return visible_windows() == QStringList{window} &&
                            geometry() == QRect(1500, 60, 390, 252);
                 }),
                 qPrintable(said()));
        // A program that is just ending may still have its window for a moment, so it gets time to
        // go before running() is asked.
        QTest::qWait(300);
        QVERIFY2(widget->running(), qPrintable(said()));
        // A fresh press still closes from the main page.
        xdotool({"key", "Escape"});
        // Shows that letting go of the key made the next press count again.
        QVERIFY2(widget->process().waitForFinished(WAIT_MS), qPrintable(said()));
    }

    void escape_on_the_main_page_saves_and_ends_the_program() {
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }),
                 qPrintable(said()));
        move_pointer(on_screen(TITLE_BAR));
        xdotool({"click", "1"});  // gives the window the keyboard
        xdotool({"key", "Escape"});
        QProcess &process = widget->process();
        QVERIFY2(process.waitForFinished(WAIT_MS), qPrintable(said()));
        // Checked apart from the exit code, which says nothing useful for a process that a signal
        // ended.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // No wait is needed, as the process has already ended. Nothing was changed in this run, so
        // the file holds the default salary.
        QVERIFY(saved().startsWith("{\n  \"monthly_salary\": \"10000\",\n"));
    }
};

// The suite itself opens no window and needs no display, but QProcess and QTest::qWait() need the
// event handling of an application object.
QTEST_GUILESS_MAIN(TestX11Window)
#include "tst_x11_window.moc"
