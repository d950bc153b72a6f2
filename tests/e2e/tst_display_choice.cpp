// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program where it has no display to show itself on, X11 or Wayland, or is asked for a
// Qt platform that is not installed or cannot start here: one line that says why, exit status
// 2, never Qt's abort. A list of platforms with one that works still runs.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>

#include "test_files.h"
#include "widget_lock.h"
#include "x_session.h"

namespace {

// A socket where a compositor would listen: enough for libwayland's connection to succeed, so
// that what the program finds missing is Qt's plug-in alone.
class ListeningSocket {
  public:
    explicit ListeningSocket(const QString &path) : _descriptor(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min<size_t>(name.size(), sizeof(address.sun_path) - 1));
        _listening =
            _descriptor >= 0 &&
            bind(_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
            listen(_descriptor, 4) == 0;
    }
    ~ListeningSocket() {
        if (_descriptor >= 0) {
            close(_descriptor);
        }
    }
    ListeningSocket(const ListeningSocket &) = delete;
    ListeningSocket &operator=(const ListeningSocket &) = delete;
    bool listening() const { return _listening; }

  private:
    int _descriptor;
    bool _listening = false;
};

// A display number no server of this machine uses: its socket is not there.
QString unused_display() {
    int unused = 59;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) {
        ++unused;
    }
    return ':' + QString::number(unused);
}

// As from a terminal: no Wayland, the X server that `display` names (none when null), and the
// platform `platform` (none when null).
QProcessEnvironment terminal(const QString &appdata, const QString &display,
                             const QString &platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    if (!display.isNull()) {
        environment.insert("DISPLAY", display);
    }
    if (!platform.isNull()) {
        environment.insert("QT_QPA_PLATFORM", platform);
    }
    environment.insert("APPDATA", appdata);
    return environment;
}

}  // namespace

class TestDisplayChoice : public QObject {
    Q_OBJECT

  private slots:
    void without_a_display_server_the_program_says_why_and_ends_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland_display");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY")
            << QString() << QString() << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        const QString display = unused_display();
        QTest::newRow("a DISPLAY that names no server")
            << display << QString() << "cannot connect to the X server at DISPLAY=" + display;
        // In a runtime folder of its own, where no compositor has its socket; DISPLAY empty, as
        // a desktop without XWayland leaves it.
        QTest::newRow("a WAYLAND_DISPLAY that names no compositor")
            << ""
            << "wayland-77"
            << "cannot connect to the Wayland display at WAYLAND_DISPLAY=wayland-77";
    }
    void without_a_display_server_the_program_says_why_and_ends() {
        QFETCH(QString, display);
        QFETCH(QString, wayland_display);
        QFETCH(QString, reason);
        const QTemporaryDir appdata;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        if (!display.isNull()) {
            environment.insert("DISPLAY", display);
        }
        if (!wayland_display.isNull()) {
            environment.insert("WAYLAND_DISPLAY", wayland_display);
        }
        environment.insert("APPDATA", appdata.path());
        environment.insert("XDG_RUNTIME_DIR", appdata.path());
        Child widget(DAYGILD_EXE, {}, environment);
        QVERIFY2(widget.process().waitForFinished(START_WAIT_MS), qPrintable(widget.said()));
        QCOMPARE(widget.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget.process().exitCode(), 2);
        const QString message = QString::fromLocal8Bit(widget.standard_error());
        QVERIFY2(
            message.startsWith("daygild: ") && message.contains(reason) && message.count('\n') == 1,
            qPrintable(message));
        // Nothing written: the settings folder is not even made.
        QVERIFY(!QDir(appdata.filePath("Goldmere")).exists());
    }

    // A Wayland session whose user lacks only the package of Qt's Wayland platform: the plug-ins
    // are hidden from the program by an empty folder mounted over theirs, in a mount namespace
    // of its own.
    void a_wayland_session_without_the_plugin_is_told_the_package() {
        if (geteuid() != 0 || QProcess::execute("unshare", {"-m", "true"}) != 0) {
            QSKIP("hiding Qt's plug-ins needs root and unshare -m");
        }
        const QTemporaryDir appdata;
        const QTemporaryDir no_plugins;
        const ListeningSocket compositor(appdata.filePath("wayland-78"));
        QVERIFY(compositor.listening());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        environment.insert("WAYLAND_DISPLAY", "wayland-78");
        environment.insert("XDG_RUNTIME_DIR", appdata.path());
        environment.insert("APPDATA", appdata.path());
        const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
        Child widget("unshare",
                     {"-m", "--propagation", "private", "sh", "-c",
                      "mount --bind \"$0\" \"$1\" && exec \"$2\"", no_plugins.path(), platforms,
                      DAYGILD_EXE},
                     environment);
        QVERIFY2(widget.process().waitForFinished(START_WAIT_MS), qPrintable(widget.said()));
        QCOMPARE(widget.process().exitCode(), 2);
        const QString message = QString::fromLocal8Bit(widget.standard_error());
        QVERIFY2(
            message.startsWith("daygild: ") && message.count('\n') == 1 &&
                message.contains("Qt's Wayland platform plug-in is missing; install qt6-wayland"),
            qPrintable(message));
    }

    // Qt aborts where none of the platforms asked for is installed or can start; the program
    // names them and what is installed instead.
    void an_unusable_platform_is_named_and_ends_the_program_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, none when null
        QTest::addColumn<QStringList>("reasons");
        const QString bogus = R"(no Qt platform named "bogus" is installed)";
        const QString installed = "(installed: ";
        const QString no_x_server = "cannot connect to the X server at DISPLAY=";
        QTest::newRow("-platform bogus")
            << QStringList{"-platform", "bogus"} << QString() << QStringList{bogus, installed};
        QTest::newRow("--platform bogus, over a usable QT_QPA_PLATFORM")
            << QStringList{"--platform", "bogus"} << "offscreen" << QStringList{bogus, installed};
        // Qt reads no value after "=": the program says so before anything starts.
        QTest::newRow("-platform=bogus") << QStringList{"-platform=bogus"} << QString()
                                         << QStringList{"unknown option '-platform=bogus'"};
        QTest::newRow("QT_QPA_PLATFORM=bogus")
            << QStringList{} << "bogus" << QStringList{bogus, installed};
        QTest::newRow("QT_QPA_PLATFORM=Bogus:with=arguments")
            << QStringList{} << "Bogus:with=arguments" << QStringList{bogus, installed};
        // Installed, but it finds no graphics device here and Qt aborts inside it.
        QTest::newRow("QT_QPA_PLATFORM=eglfs")
            << QStringList{} << "eglfs"
            << QStringList{R"(Qt's platform "eglfs" cannot start here)", installed};
        // Qt goes on past the unknown one, and to no X server.
        QTest::newRow("QT_QPA_PLATFORM=bogus;xcb without an X server")
            << QStringList{} << "bogus;xcb" << QStringList{bogus, no_x_server, installed};
        // eglfs starts before it gives up: Qt never reaches offscreen.
        QTest::newRow("QT_QPA_PLATFORM=eglfs;offscreen")
            << QStringList{} << "eglfs;offscreen"
            << QStringList{R"(Qt's platform "eglfs" cannot start here)", installed};
    }
    void an_unusable_platform_is_named_and_ends_the_program() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QStringList, reasons);
        if (platform.contains("eglfs") && QFileInfo::exists("/dev/dri")) {
            QSKIP("this machine has a graphics device, on which eglfs may start");
        }
        const QTemporaryDir appdata;
        Child widget(DAYGILD_EXE, arguments, terminal(appdata.path(), unused_display(), platform));
        QVERIFY2(widget.process().waitForFinished(START_WAIT_MS), qPrintable(widget.said()));
        // Ended by itself: no abort, no core.
        QCOMPARE(widget.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(widget.process().exitCode(), 2);
        const QString message = QString::fromLocal8Bit(widget.standard_error());
        QVERIFY2(message.startsWith("daygild: ") && message.count('\n') == 1, qPrintable(message));
        for (const QString &reason : reasons) {
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
        if (message.contains("(installed: ")) {
            QVERIFY2(message.contains("offscreen") && message.contains("xcb"), qPrintable(message));
        }
        QVERIFY(!QDir(appdata.filePath("Goldmere")).exists());
    }

    // Where one of the platforms listed can start, Qt takes it, and so does the program.
    void a_list_with_a_usable_platform_runs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::newRow("QT_QPA_PLATFORM=bogus;offscreen") << QStringList{} << "bogus;offscreen";
        QTest::newRow("QT_QPA_PLATFORM=xcb;offscreen without an X server")
            << QStringList{} << "xcb;offscreen";
        QTest::newRow("-platform offscreen over QT_QPA_PLATFORM=bogus")
            << QStringList{"-platform", "offscreen"} << "bogus";
        QTest::newRow("-platform bogus;minimal")
            << QStringList{"-platform", "bogus;minimal"} << QString();
    }
    void a_list_with_a_usable_platform_runs() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        const QTemporaryDir appdata;
        Child widget(DAYGILD_EXE, arguments, terminal(appdata.path(), unused_display(), platform));
        const QString failure = run_then_end(widget);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestDisplayChoice)
#include "tst_display_choice.moc"
