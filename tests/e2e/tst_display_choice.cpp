// The real program where it has no display to show itself on: one line that says why, exit
// status 2, never Qt's abort.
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
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY") << QString() << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        // A display number no server of this machine uses: its socket is not there.
        int unused = 59;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) {
            ++unused;
        }
        const QString display = ':' + QString::number(unused);
        QTest::newRow("a DISPLAY that names no server")
            << display << "cannot connect to the X server at DISPLAY=" + display;
    }
    void without_a_display_server_the_program_says_why_and_ends() {
        QFETCH(QString, display);
        QFETCH(QString, reason);
        const QTemporaryDir appdata;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        if (!display.isEmpty()) {
            environment.insert("DISPLAY", display);
        }
        environment.insert("APPDATA", appdata.path());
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
