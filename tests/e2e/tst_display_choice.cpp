// The real program where it has no display to show itself on, X11 or Wayland: one line that says
// why, exit status 2, never Qt's abort.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <optional>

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

bool wayland_plugin_installed() {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !folder.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

}  // namespace

class TestDisplayChoice : public QObject {
    Q_OBJECT

  private slots:
    void without_a_display_server_the_program_says_why_and_ends_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland_display");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY") << QString() << QString() << false
                                    << "neither DISPLAY nor WAYLAND_DISPLAY is set); start it "
                                       "from a desktop session";
        // A display number no server of this machine uses: its socket is not there.
        int unused = 59;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) {
            ++unused;
        }
        const QString display = ':' + QString::number(unused);
        QTest::newRow("a DISPLAY that names no server")
            << display << QString() << false
            << "cannot connect to the X server at DISPLAY=" + display +
                   "; start it from a desktop session";
        // In a runtime folder of its own, where no compositor has its socket; DISPLAY empty, as
        // a desktop without XWayland leaves it.
        QTest::newRow("a WAYLAND_DISPLAY that names no compositor")
            << ""
            << "wayland-77" << false
            << "cannot connect to the Wayland display at WAYLAND_DISPLAY=wayland-77; start it "
               "from a desktop session";
        // A Wayland session whose user lacks only the package of Qt's Wayland platform.
        QTest::newRow("a Wayland session without Qt's Wayland plug-in")
            << ""
            << "wayland-78" << true
            << "Qt's Wayland platform plug-in is missing; install qt6-wayland";
    }
    void without_a_display_server_the_program_says_why_and_ends() {
        QFETCH(QString, display);
        QFETCH(QString, wayland_display);
        QFETCH(bool, compositor);
        QFETCH(QString, reason);
        if (compositor && wayland_plugin_installed()) {
            QSKIP("Qt's Wayland plug-in is installed here");
        }
        const QTemporaryDir appdata;
        std::optional<ListeningSocket> socket;
        if (compositor) {
            socket.emplace(appdata.filePath(wayland_display));
            QVERIFY(socket->listening());
        }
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
};

QTEST_GUILESS_MAIN(TestDisplayChoice)
#include "tst_display_choice.moc"
