// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program when its X server ends under it, within the 400 ms in which an edit waits to
// be saved: Qt's X11 platform ends the program at once with status 1, and the edit is in the
// file all the same. On an X server of its own per case, with openbox, driven with xdotool.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "widget_lock.h"
#include "x_session.h"

namespace {

// Points of the window, in window coordinates, as the layout places them.
const QPoint TITLE_BAR(150, 29);
const QPoint PIN_BUTTON(331, 29);
const QPoint AMOUNT(195, 113);
const QPoint WORKDAYS_FIELD(287, 177);
// How long after the edit shows the X server is killed: well within the save's 400 ms.
constexpr int KILL_AFTER_MS = 100;

// The settings file of an untouched first start on a 1920-pixel screen, but for what a case
// changed.
QByteArray settings_text(bool topmost, const QByteArray &workdays, QPoint place) {
    return QByteArray("{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"") + workdays +
           "\",\n  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n  \"x\": " +
           QByteArray::number(place.x()) + ",\n  \"y\": " + QByteArray::number(place.y()) +
           ",\n  \"topmost\": " + (topmost ? "true" : "false") + "\n}";
}

}  // namespace

class TestDisplayLost : public QObject {
    Q_OBJECT

    std::unique_ptr<XSession> x11;
    std::unique_ptr<QTemporaryDir> appdata;
    std::unique_ptr<Child> widget;
    QString window;

    QString said() { return x11->said() + (widget ? widget->said() : QString()); }
    QString xdotool(const QStringList &arguments) { return x11->run("xdotool", arguments); }
    QRect geometry() { return x11->window_geometry(window); }
    void move_pointer(QPoint in_window) {
        const QPoint to = geometry().topLeft() + in_window;
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    }
    bool on_top() { return x11->run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("ABOVE"); }
    QByteArray saved() {
        QFile file(appdata->filePath("Goldmere/settings.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The settings page, opened by a double click on the amount; opening it saves nothing.
    bool open_settings_page() {
        move_pointer(AMOUNT);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        return wait_until([&] { return geometry().height() == 424; });
    }

  private slots:
    void init() {
        x11 = std::make_unique<XSession>();
        QVERIFY2(x11->start(), qPrintable(x11->said()));
        appdata = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = x11->environment();
        environment.insert("APPDATA", appdata->path());
        widget = std::make_unique<Child>(DAYGILD_EXE, QStringList{}, environment);
        window = x11->wait_for_window_named("^Daygild$");
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QVERIFY2(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252) && on_top(); }),
                 qPrintable(said()));
    }
    void cleanup() {
        widget.reset();
        x11.reset();
    }

    // Each edit is made so that something the X server can be asked shows that the widget took
    // it: the pin's state, the place after a drag (then the settings page opened), the main page
    // back after typing (Escape leaves the field). The server is killed while the save waits.
    void a_pending_edit_is_saved_when_the_x_server_ends_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("expected");  // empty: no file at all
        QTest::newRow("nothing edited: nothing written") << "none" << QByteArray();
        QTest::newRow("the pin clicked") << "pin" << settings_text(false, "21.75", {1500, 60});
        QTest::newRow("dragged") << "drag" << settings_text(true, "21.75", {1550, 40});
        QTest::newRow("typed into a field") << "type" << settings_text(true, "21.755", {1500, 60});
        // A save done before: what it set up on its way is there for the one made at the end.
        QTest::newRow("the pin clicked after a save")
            << "pin after a save" << settings_text(true, "21.75", {1500, 60});
    }
    void a_pending_edit_is_saved_when_the_x_server_ends() {
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        if (edit == "pin after a save") {
            move_pointer(PIN_BUTTON);
            xdotool({"click", "1"});
            QVERIFY2(wait_until([&] {
                         return saved() == settings_text(false, "21.75", {1500, 60});
                     }),
                     qPrintable(said()));
        }
        if (edit.startsWith("pin")) {
            const bool was_on_top = on_top();
            move_pointer(PIN_BUTTON);
            xdotool({"click", "1"});
            QVERIFY2(wait_until([&] { return on_top() != was_on_top; }), qPrintable(said()));
        } else if (edit == "drag") {
            move_pointer(TITLE_BAR);
            const QPoint grip = geometry().topLeft() + TITLE_BAR;
            xdotool({"mousedown", "1"});
            for (int step = 1; step <= 5; ++step) {
                const QPoint to = grip + QPoint(10 * step, -4 * step);
                xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
                QTest::qWait(30);
            }
            QVERIFY2(wait_until([&] { return geometry().topLeft() == QPoint(1550, 40); }),
                     qPrintable(said()));
            xdotool({"mouseup", "1"});
            // Its input comes after the release: once the page is open, the release was taken.
            QVERIFY2(open_settings_page(), qPrintable(said()));
        } else if (edit == "type") {
            QVERIFY2(open_settings_page(), qPrintable(said()));
            move_pointer(WORKDAYS_FIELD);
            xdotool({"click", "1"});
            xdotool({"key", "End", "5", "Escape"});
            QVERIFY2(wait_until([&] { return geometry().height() == 252; }), qPrintable(said()));
        }
        QTest::qWait(KILL_AFTER_MS);
        if (!expected.isEmpty() && saved() == expected) {
            qWarning("the save came before the X server was killed: this run shows nothing");
        }
        x11->kill_server();

        QVERIFY2(widget->process().waitForFinished(WAIT_MS), qPrintable(said()));
        QCOMPARE(widget->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget->process().exitCode(), 1);
        QVERIFY2(widget->standard_error().contains("The X11 connection broke"), qPrintable(said()));
        QCOMPARE(saved(), expected);
        QCOMPARE(QFile::exists(appdata->filePath("Goldmere/settings.json")), !expected.isEmpty());
        // Its lock went with it, though Qt's way out skips the destructors.
        QCOMPARE(runtime_files_of(appdata->filePath("Goldmere")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDisplayLost)
#include "tst_display_lost.moc"
