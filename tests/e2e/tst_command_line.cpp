// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The real program's command line, with no display at all: --help and --version answer and end
// without one, a mistake is named in one line with exit status 2 before any display is tried,
// and Qt's own options still reach Qt, -platform among them choosing where the widget runs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "test_files.h"
#include "widget_lock.h"
#include "x_session.h"

namespace {

// As from a terminal with no desktop session: no display, no platform chosen.
QProcessEnvironment without_display(const QString &appdata) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    environment.insert("APPDATA", appdata);
    return environment;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void answers_and_mistakes_end_the_program_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");  // a pattern for the whole standard output
        QTest::addColumn<QString>("error");   // and for the whole standard error

        const QString help =
            "Usage: daygild \\[--help \\| --version \\| Qt's options\\]\n"
            "(.*\n)*  --help +show this help and exit\n"
            "  --version +show the version and exit\n(.*\n)*";
        const QString version = "daygild " + QRegularExpression::escape(DAYGILD_VERSION) + "\n";
        const QString hint = " \\(daygild --help lists the options\\)\n";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << help << "";
        QTest::newRow("--help after Qt's options")
            << QStringList{"-style", "fusion", "--reverse", "--help"} << 0 << help << "";
        QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                           << "daygild: unknown option '--frobnicate'" + hint;
        QTest::newRow("an unknown option before --version")
            << QStringList{"-x", "--version"} << 2 << ""
            << "daygild: unknown option '-x'" + hint;
        QTest::newRow("an argument") << QStringList{"settings.json"} << 2 << ""
                                     << "daygild: unexpected argument 'settings.json'" + hint;
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << 2 << ""
            << "daygild: option '-platform' needs a value" + hint;
        // Qt reads -platform's value only as the next argument.
        QTest::newRow("-platform=NAME, which Qt does not read")
            << QStringList{"-platform=offscreen"} << 2 << ""
            << "daygild: unknown option '-platform=offscreen'" + hint;
    }
    void answers_and_mistakes_end_the_program() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, error);
        const QTemporaryDir appdata;
        Child program(DAYGILD_EXE, arguments, without_display(appdata.path()));
        const qint64 pid = program.process().processId();
        QVERIFY2(program.process().waitForFinished(START_WAIT_MS), qPrintable(program.said()));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), status);
        const QString said_out = QString::fromLocal8Bit(program.standard_output());
        const QString said_err = QString::fromLocal8Bit(program.standard_error());
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output))
                     .match(said_out)
                     .hasMatch(),
                 qPrintable(program.said()));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error))
                     .match(said_err)
                     .hasMatch(),
                 qPrintable(program.said()));
        // It never got as far as the widget: no settings folder, no lock.
        QVERIFY(!QDir(appdata.filePath("Goldmere")).exists());
        QVERIFY(!holds_a_widget_lock(pid));
    }

    // Qt's options go on to Qt; -platform offscreen runs the widget without any display, and
    // asked to end it closes as a widget does, saving its settings.
    void qt_options_reach_qt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"};
        QTest::newRow("with -style=NAME and -reverse")
            << QStringList{"-style=fusion", "-platform", "offscreen", "-reverse"};
    }
    void qt_options_reach_qt() {
        QFETCH(QStringList, arguments);
        const QTemporaryDir appdata;
        Child widget(DAYGILD_EXE, arguments, without_display(appdata.path()));
        // The lock is taken once the widget's signals are set up and Qt has started.
        const QString failure = run_then_end(widget);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(QFile::exists(appdata.filePath("Goldmere/settings.json")),
                 qPrintable(widget.said()));
    }

    // An APPDATA whose last byte is 0xFF is no name Qt can hold: it would make a twin folder of
    // it, with U+FFFD in place of that byte. The widget says so once, runs on the defaults, and
    // asked to end writes nothing, neither there nor in the twin.
    void a_settings_root_it_cannot_name_is_left_alone() {
        const QTemporaryDir root;
        const QByteArray appdata = QFile::encodeName(root.path()) + "/roaming\xFF";
        // QProcessEnvironment takes texts; the system's own environment keeps the bytes.
        const QByteArray appdata_before = qgetenv("APPDATA");
        qputenv("APPDATA", appdata);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        qputenv("APPDATA", appdata_before);
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        Child widget(DAYGILD_EXE, {"-platform", "offscreen"}, environment);
        const QString failure = run_then_end(widget);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList lines;
        for (const QByteArray &line : widget.standard_error().split('\n')) {
            if (line.startsWith("daygild: ")) {
                lines << QString::fromUtf8(line);
            }
        }
        QVERIFY2(lines == QStringList{"daygild: APPDATA \"" + root.path() +
                                      "/roaming\\xff\" is not a name this program can reach; "
                                      "the settings are neither read nor saved"},
                 qPrintable(widget.said()));
        QCOMPARE(
            QDir(root.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
