// Starts its own Xvfb and openbox, runs the real program on them and drives it with xdotool.
// Every wait is bounded; every process started here is ended here.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int WAIT_MS = 15000;

// Points of the window, in window coordinates, as the layout places them.
const QPoint TITLE_BAR(150, 29);
const QPoint PIN_BUTTON(331, 29);
const QPoint AMOUNT(195, 113);
const QPoint WORKDAYS_FIELD(287, 177);

// A child process that is always ended, even when a check fails half way.
class Child {
  public:
    Child(const QString &program, const QStringList &arguments,
          const QProcessEnvironment &environment) {
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(program, arguments);
    }
    ~Child() {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(WAIT_MS);
        }
    }
    QProcess &process() { return _process; }

  private:
    QProcess _process;
};

template <class Condition>
bool wait_until(Condition condition, int milliseconds = WAIT_MS) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

}  // namespace

class TestX11Window : public QObject {
    Q_OBJECT

    QProcessEnvironment x11;
    std::unique_ptr<Child> xvfb;
    std::unique_ptr<Child> openbox;
    std::unique_ptr<QTemporaryDir> appdata;
    std::unique_ptr<Child> widget;
    QString window;

    QString run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(x11);
        process.start(program, arguments);
        if (!process.waitForFinished(WAIT_MS)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString xdotool(const QStringList &arguments) { return run("xdotool", arguments); }

    QRect geometry() {
        const QString text = xdotool({"getwindowgeometry", window});
        const auto position = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(text);
        const auto size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(text);
        if (!position.hasMatch() || !size.hasMatch()) {
            return {};
        }
        return QRect(position.captured(1).toInt(), position.captured(2).toInt(),
                     size.captured(1).toInt(), size.captured(2).toInt());
    }
    bool on_top() { return run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("ABOVE"); }
    QPoint on_screen(QPoint in_window) { return geometry().topLeft() + in_window; }
    void move_pointer(QPoint to) {
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    }
    // The program's visible windows: the widget, and its menu while that is open.
    QStringList visible_windows() {
        return xdotool({"search", "--onlyvisible", "--class", "^daygild$"})
            .split('\n', Qt::SkipEmptyParts);
    }
    QByteArray saved() {
        QFile file(appdata->filePath("Goldmere/settings.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private slots:
    void initTestCase() {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(QString("%1 is missing; ./tools/test.sh installs it").arg(tool)));
        }
        int display = 90;
        while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display))) {
            ++display;
        }
        x11 = QProcessEnvironment::systemEnvironment();
        x11.insert("DISPLAY", QString(":%1").arg(display));
        x11.remove("WAYLAND_DISPLAY");
        x11.remove("QT_QPA_PLATFORM");
        xvfb = std::make_unique<Child>(
            "Xvfb",
            QStringList{x11.value("DISPLAY"), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
            x11);
        QVERIFY(
            wait_until([&] { return QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)); }));
        openbox = std::make_unique<Child>("openbox", QStringList{}, x11);
        QVERIFY(wait_until([&] {
            return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        }));
    }
    void cleanupTestCase() {
        widget.reset();
        openbox.reset();
        xvfb.reset();
    }

    void init() {
        appdata = std::make_unique<QTemporaryDir>();
        QProcessEnvironment environment = x11;
        environment.insert("APPDATA", appdata->path());
        environment.insert("XDG_CONFIG_HOME", appdata->filePath("config"));
        environment.insert("XDG_CONFIG_DIRS", appdata->filePath("system"));
        widget = std::make_unique<Child>(DAYGILD_EXE, QStringList{}, environment);
        QVERIFY(wait_until([&] {
            window =
                xdotool({"search", "--onlyvisible", "--name", "^Daygild$"}).section('\n', 0, 0);
            return !window.isEmpty();
        }));
    }
    void cleanup() { widget.reset(); }

    void first_start_opens_top_right_on_top() {
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        QVERIFY(on_top());
        QVERIFY(run("xprop", {"-id", window, "_NET_WM_ICON"}).contains("_NET_WM_ICON(CARDINAL)"));
    }

    void a_drag_lands_exactly_and_is_saved_after_the_release() {
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        const QPoint grip = on_screen(TITLE_BAR);
        move_pointer(grip);
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            move_pointer(grip + QPoint(10 * step, -4 * step));
            QTest::qWait(30);
        }
        QVERIFY(wait_until([&] { return geometry().topLeft() == QPoint(1550, 40); }));
        QElapsedTimer since_release;
        since_release.start();
        xdotool({"mouseup", "1"});
        QVERIFY(wait_until([&] { return saved().contains("\"x\": 1550,\n  \"y\": 40,"); }));
        QVERIFY(since_release.elapsed() >= 400);
        QCOMPARE(geometry(), QRect(1550, 40, 390, 252));
    }

    void the_pin_button_takes_the_window_off_the_top() {
        QVERIFY(wait_until([&] { return on_top(); }));
        move_pointer(on_screen(PIN_BUTTON));
        xdotool({"click", "1"});
        QVERIFY(wait_until([&] { return !on_top(); }));
        QVERIFY(wait_until([&] { return saved().endsWith("\"topmost\": false\n}"); }));
        QCOMPARE(geometry(), QRect(1500, 60, 390, 252));  // not hidden, not moved
    }

    void a_double_click_on_the_amount_opens_the_settings_and_escape_returns() {
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        move_pointer(on_screen(AMOUNT));
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 424); }));

        move_pointer(on_screen(WORKDAYS_FIELD));
        xdotool({"click", "1"});
        xdotool({"key", "End", "5", "Escape"});
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        QVERIFY(wait_until([&] { return saved().contains("\"workdays\": \"21.755\","); }));
    }

    void the_title_menu_switches_start_at_login_and_escape_closes_it_first() {
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        const QString entry =
            appdata->filePath("config/autostart/io.github.daygild.Daygild.desktop");
        QString menu;
        const auto open_menu = [&] {
            move_pointer(on_screen(TITLE_BAR));
            xdotool({"click", "3"});
            return wait_until([&] {
                const QStringList windows = visible_windows();
                menu = windows.size() == 2 ? windows.at(windows.at(0) == window ? 1 : 0) : "";
                return !menu.isEmpty();
            });
        };
        QVERIFY(open_menu());
        // The one entry fills the menu but for its frame.
        const QString menu_geometry = xdotool({"getwindowgeometry", menu});
        const auto size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(menu_geometry);
        QVERIFY2(size.hasMatch(), qPrintable(menu_geometry));
        xdotool({"mousemove", "--window", menu, QString::number(size.captured(1).toInt() / 2),
                 QString::number(size.captured(2).toInt() / 2)});
        xdotool({"click", "1"});
        QVERIFY(wait_until([&] { return QFile::exists(entry); }));
        QVERIFY(wait_until([&] { return visible_windows() == QStringList{window}; }));

        QVERIFY(open_menu());
        xdotool({"key", "Escape"});
        QVERIFY(wait_until([&] { return visible_windows() == QStringList{window}; }));
        QTest::qWait(300);
        QCOMPARE(widget->process().state(), QProcess::Running);
        QVERIFY(QFile::exists(entry));
        xdotool({"key", "Escape"});
        QVERIFY(widget->process().waitForFinished(WAIT_MS));
    }

    void escape_on_the_main_page_saves_and_ends_the_program() {
        QVERIFY(wait_until([&] { return geometry() == QRect(1500, 60, 390, 252); }));
        move_pointer(on_screen(TITLE_BAR));
        xdotool({"click", "1"});  // gives the window the keyboard
        xdotool({"key", "Escape"});
        QProcess &process = widget->process();
        QVERIFY(process.waitForFinished(WAIT_MS));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(saved().startsWith("{\n  \"monthly_salary\": \"10000\",\n"));
    }
};

QTEST_GUILESS_MAIN(TestX11Window)
#include "tst_x11_window.moc"
