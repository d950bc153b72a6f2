// The real program on an X server of its own: while nobody can see its window (minimised, on
// another desktop, covered whole by another window, with openbox and without a window manager)
// no timer wakes it; seen again, it runs as before. A program's wake-ups are its voluntary
// context switches, summed over its threads, as the kernel counts them.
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
        QVERIFY2(
            wait_until([&] {
                return !xdotool({"search", "--onlyvisible", "--class", "^Xmessage$"}).isEmpty();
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
