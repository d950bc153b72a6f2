// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program on an X server of its own: while nobody can see its window (minimised, on
// another desktop, covered whole by another window, with openbox and without a window manager)
// no timer wakes it; seen again, it runs as before, whatever changed of the window meanwhile. A
// program's wake-ups are its voluntary context switches, summed over its threads, as the kernel
// counts them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "test_files.h"
#include "x_session.h"

namespace {

// A shown widget wakes some sixteen times a second: twelve animation frames and four refreshes.
// Asleep no timer wakes it, only what happens around it: an X event of its own window, or another
// widget of the same user starting (its lock and request files come and go in the runtime folder
// that every widget watches), as the suites running beside this one do now and then. So a sleep
// is three seconds in a row with at most one wake-up each, which a widget awake never has.
constexpr int QUIET_SECONDS = 3;
constexpr int MOST_ASLEEP_PER_SECOND = 1;
constexpr int LEAST_AWAKE = 10;

// Points of the window, in window coordinates, as the layout places them.
const QPoint PIN_BUTTON(331, 29);

// The settings file of a first start on a 1920-pixel screen, not kept on top, so that another
// window can cover it.
const QByteArray UNPINNED_SETTINGS =
    "{\n  \"monthly_salary\": \"10000\",\n  \"workdays\": \"21.75\",\n"
    "  \"start_time\": \"09:00\",\n  \"end_time\": \"18:00\",\n"
    "  \"x\": 1500,\n  \"y\": 60,\n  \"topmost\": false\n}";

QByteArray pinned(QByteArray settings) {
    return settings.replace("\"topmost\": false", "\"topmost\": true");
}

}  // namespace

class TestAsleepWhenUnseen : public QObject {
    Q_OBJECT

    XSession x11;
    std::unique_ptr<QTemporaryDir> appdata;
    std::unique_ptr<Child> widget;
    std::unique_ptr<Child> cover;
    QString window;

    QString said() {
        return x11.said() + (widget ? widget->said() : QString()) +
               (cover ? cover->said() : QString());
    }
    QString xdotool(const QStringList &arguments) { return x11.run("xdotool", arguments); }

    qint64 switches() {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(widget->process().processId());
        qint64 sum = 0;
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QByteArray &line : read_file(tasks + '/' + task + "/status").split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:")) {
                    sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                }
            }
        }
        return sum;
    }
    qint64 wake_ups_within(int milliseconds) {
        const qint64 before = switches();
        QTest::qWait(milliseconds);
        return switches() - before;
    }
    // The window manager and the X server settle the new state in their own time. The wake-ups of
    // the last second counted say what failed.
    bool falls_asleep(qint64 &last) {
        int quiet = 0;
        return wait_until([&] {
            last = wake_ups_within(1000);
            quiet = last <= MOST_ASLEEP_PER_SECOND ? quiet + 1 : 0;
            return quiet >= QUIET_SECONDS;
        });
    }

    void start_widget(const QString &settings) {
        appdata = std::make_unique<QTemporaryDir>();
        if (!settings.isEmpty()) {
            write_file(appdata->filePath("Goldmere/settings.json"), settings.toUtf8());
        }
        QProcessEnvironment environment = x11.environment();
        environment.insert("APPDATA", appdata->path());
        widget = std::make_unique<Child>(DAYGILD_EXE, QStringList{}, environment);
        window = x11.wait_for_window_named("^Daygild$");
        QVERIFY2(!window.isEmpty(), qPrintable(said()));
        QVERIFY2(wake_ups_within(2000) >= LEAST_AWAKE, qPrintable(said()));
    }
    // A window that covers the whole screen, above the widget.
    void cover_the_screen() {
        cover = std::make_unique<Child>(
            "xmessage", QStringList{"-geometry", "1920x1080+0+0", "cover"}, x11.environment());
        QString id;
        QVERIFY2(wait_until([&] {
                     id = xdotool({"search", "--onlyvisible", "--class", "^Xmessage$"});
                     return !id.isEmpty();
                 }),
                 qPrintable(said()));
        // Under load openbox now and then left the new window below the widget that had the
        // focus (it keeps a window it does not focus from stealing it).
        if (x11.window_manager_running()) {
            xdotool({"windowactivate", "--sync", id});
        }
    }
    QString settings_file() const { return appdata->filePath("Goldmere/settings.json"); }
    // As the window manager keeps it.
    bool on_top() {
        return x11.run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
    }
    void click(QPoint in_window) {
        const QPoint at = x11.window_geometry(window).topLeft() + in_window;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        xdotool({"click", "1"});
    }
    // Awake: it wakes as a shown widget does, and what it shows moves on (the stars sparkle, the
    // amount grows) from one picture to the next a second later.
    void check_awake() {
        QVERIFY2(wait_until([&] { return wake_ups_within(2000) >= LEAST_AWAKE; }),
                 qPrintable(said()));
        QImage before = x11.window_shot(window);
        QVERIFY2(wait_until([&] {
                     QTest::qWait(1000);
                     const QImage after = x11.window_shot(window);
                     const bool moved = !before.isNull() && !after.isNull() && after != before;
                     before = after;
                     return moved;
                 }),
                 qPrintable(said()));
    }
    void check_asleep_then_awake(const std::function<void()> &show_again) {
        qint64 last = 0;
        QVERIFY2(falls_asleep(last),
                 qPrintable(QStringLiteral("%1 wake-ups in the last second unseen\n").arg(last) +
                            said()));
        show_again();
        QVERIFY2(wait_until([&] { return wake_ups_within(2000) >= LEAST_AWAKE; }),
                 qPrintable(said()));
    }

  private slots:
    void initTestCase() { QVERIFY2(x11.start(), qPrintable(x11.said())); }
    void cleanup() {
        cover.reset();
        widget.reset();
    }

    void minimised() {
        start_widget({});
        xdotool({"windowminimize", window});
        check_asleep_then_awake([&] { xdotool({"windowactivate", window}); });
    }

    // Widgets of other settings folders start and end beside it, as other users of the machine's
    // account and the suites beside this one do: none of that is this widget's business, and
    // none of it wakes it.
    void asleep_while_widgets_of_other_folders_come_and_go() {
        start_widget({});
        xdotool({"windowminimize", window});
        qint64 last = 0;
        QVERIFY2(falls_asleep(last),
                 qPrintable(QStringLiteral("%1 wake-ups in the last second unseen\n").arg(last) +
                            said()));
        constexpr int OTHERS = 5;
        const qint64 before = switches();
        for (int other = 0; other < OTHERS; ++other) {
            QTemporaryDir other_appdata;
            QProcessEnvironment environment = x11.environment();
            environment.insert("APPDATA", other_appdata.path());
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            Child copy(DAYGILD_EXE, {}, environment);
            // Time to take its own folder's lock; ended, it saves on its way out.
            QTest::qWait(600);
            copy.process().terminate();
            QVERIFY2(copy.process().waitForFinished(START_WAIT_MS), qPrintable(copy.said()));
            QVERIFY2(QFile::exists(other_appdata.filePath("Goldmere/settings.json")),
                     qPrintable(copy.said()));
        }
        const qint64 woken = switches() - before;
        QVERIFY2(woken <= OTHERS / 2,
                 qPrintable(QStringLiteral("%1 wake-ups while %2 other widgets came and went\n")
                                .arg(woken)
                                .arg(OTHERS) +
                            said()));
    }

    void on_another_desktop() {
        start_widget({});
        xdotool({"set_desktop", "1"});
        check_asleep_then_awake([&] { xdotool({"set_desktop", "0"}); });
    }

    // Not kept on top, so that another window can cover it.
    void covered_by_another_window() {
        start_widget("{\"topmost\": false}");
        cover_the_screen();
        check_asleep_then_awake([&] { cover.reset(); });
    }

    // Qt rewrites its event mask of the window whenever the window's flags change, as for on top
    // or not; the window must be seen when shown again all the same, however the flag came.
    void awake_when_uncovered_after_pinned_while_covered_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("by a hand edit of the file") << "hand edit";
        QTest::newRow("by another program's save") << "renamed over";
        QTest::newRow("from the keyboard menu") << "keyboard menu";
    }
    void awake_when_uncovered_after_pinned_while_covered() {
        QFETCH(QString, how);
        start_widget(UNPINNED_SETTINGS);
        cover_the_screen();
        qint64 last = 0;
        QVERIFY2(falls_asleep(last),
                 qPrintable(QStringLiteral("%1 wake-ups in the last second unseen\n").arg(last) +
                            said()));
        if (how == "hand edit") {
            // As an editor saves: the same file, written over.
            QFile file(settings_file());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(pinned(UNPINNED_SETTINGS)), qint64{145});
        } else if (how == "renamed over") {
            write_file(settings_file(), pinned(UNPINNED_SETTINGS));
        } else {
            // The keyboard goes to the covered window without raising it.
            xdotool({"windowfocus", "--sync", window});
            xdotool({"key", "shift+F10"});
            QVERIFY2(wait_until([&] {
                         return xdotool({"search", "--onlyvisible", "--class", "^daygild$"})
                                    .split('\n', Qt::SkipEmptyParts)
                                    .size() == 2;
                     }),
                     qPrintable(said()));
            // As a person reads it before choosing: keys a few milliseconds after the menu
            // showed can be lost.
            QTest::qWait(300);
            // 设置, then 置顶.
            xdotool({"key", "Down", "Down", "Return"});
        }
        QVERIFY2(wait_until([&] { return on_top(); }), qPrintable(said()));
        cover.reset();
        check_awake();
    }

    // After the pin went on and off again the window is covered like any other, and sleeps.
    void asleep_when_covered_after_pin_clicks() {
        start_widget(UNPINNED_SETTINGS);
        for (const bool on_top : {true, false}) {
            click(PIN_BUTTON);
            QVERIFY2(wait_until([&] { return this->on_top() == on_top; }), qPrintable(said()));
        }
        cover_the_screen();
        check_asleep_then_awake([&] { cover.reset(); });
    }

    // Last: the window manager does not come back.
    void covered_without_a_window_manager() {
        x11.stop_window_manager();
        start_widget("{\"topmost\": false}");
        cover_the_screen();
        check_asleep_then_awake([&] { cover.reset(); });
    }
};

QTEST_GUILESS_MAIN(TestAsleepWhenUnseen)
#include "tst_asleep_when_unseen.moc"
