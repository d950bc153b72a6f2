// The real program where it has no display to show itself on, X11 or Wayland: one line that says
// why, exit status 2, never Qt's abort.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "x_session.h"

class TestDisplayChoice : public QObject {
    Q_OBJECT

  private slots:
    void without_a_display_server_the_program_says_why_and_ends_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland_display");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY")
            << QString() << QString() << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        // A display number no server of this machine uses: its socket is not there.
        int unused = 59;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) {
            ++unused;
        }
        const QString display = ':' + QString::number(unused);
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
};

QTEST_GUILESS_MAIN(TestDisplayChoice)
#include "tst_display_choice.moc"
