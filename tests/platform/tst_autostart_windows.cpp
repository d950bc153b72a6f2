// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The start-at-login value in the user's registry on Windows: the switch writes and removes it,
// and reads back what others wrote, Task Manager's own switch included. The registry is checked
// and changed from outside with the system's reg.exe, which Wine has too. The test works on the
// registry of the user who runs it and puts back what it found there.
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "platform/autostart.h"

namespace {

// Generous: the first reg.exe under Wine starts slowly.
constexpr int PROCESS_WAIT_MS = 60000;

const QString RUN_KEY =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString APPROVED_KEY = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved"
    "\\Run");
const QString NAME = QStringLiteral("Daygild");

const QString PROGRAM = QStringLiteral("C:/Program Files/Daygild/daygild.exe");
const QString COMMAND = QStringLiteral("\"C:\\Program Files\\Daygild\\daygild.exe\"");

struct RegResult {
    int code = -1;  // -1: did not run or did not end in time
    QString output;
};

RegResult reg(const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("reg"), arguments);
    RegResult result;
    if (!process.waitForFinished(PROCESS_WAIT_MS)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.code = process.exitCode();
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QVariant value_of(const QString &key) {
    return QSettings(key, QSettings::NativeFormat).value(NAME);
}

void put_back(const QString &key, const QVariant &value) {
    QSettings settings(key, QSettings::NativeFormat);
    if (value.isValid()) {
        settings.setValue(NAME, value);
    } else {
        settings.remove(NAME);
    }
}

}  // namespace

class TestAutostartWindows : public QObject {
    Q_OBJECT

    QVariant run_before;
    QVariant approved_before;

  private slots:
    void initTestCase() {
        run_before = value_of(RUN_KEY);
        approved_before = value_of(APPROVED_KEY);
        qInfo().noquote() << "Run value before the test:" << run_before.toString();
    }
    void cleanupTestCase() {
        put_back(RUN_KEY, run_before);
        put_back(APPROVED_KEY, approved_before);
    }
    void init() {
        put_back(RUN_KEY, {});
        put_back(APPROVED_KEY, {});
    }

    void the_switch_writes_the_quoted_program_and_removes_it() {
        QVERIFY(!autostart_enabled());
        QVERIFY(set_autostart_enabled(true, PROGRAM));
        QVERIFY(autostart_enabled());

        const RegResult written = reg({"query", RUN_KEY, "/v", NAME});
        qInfo().noquote() << "reg query" << RUN_KEY << "/v" << NAME << "gives:" << written.output;
        QCOMPARE(written.code, 0);
        const QRegularExpression line(
            "\\s" + NAME + "\\s+REG_SZ\\s+" + QRegularExpression::escape(COMMAND) + "\\s*$",
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(written.output).hasMatch(), qPrintable(written.output));

        QVERIFY(set_autostart_enabled(false, PROGRAM));
        QVERIFY(!autostart_enabled());
        const RegResult removed = reg({"query", RUN_KEY, "/v", NAME});
        QVERIFY2(removed.code == 1, qPrintable(removed.output));
        // Off when already off is no failure.
        QVERIFY(set_autostart_enabled(false, PROGRAM));
    }

    void values_written_elsewhere_count_data() {
        QTest::addColumn<QString>("run_value");          // empty: none
        QTest::addColumn<QString>("task_manager_flag");  // empty: none
        QTest::addColumn<bool>("enabled");
        const QString elsewhere = "\"C:\\Tools\\daygild.exe\"";
        // Task Manager's value: 02 enabled, 03 disabled, then zeros where a time stamp goes.
        const QString on = "020000000000000000000000";
        const QString off = "030000000000000000000000";
        QTest::newRow("nothing") << ""
                                 << "" << false;
        QTest::newRow("Run value") << elsewhere << "" << true;
        QTest::newRow("enabled in Task Manager") << elsewhere << on << true;
        QTest::newRow("disabled in Task Manager") << elsewhere << off << false;
        QTest::newRow("Task Manager's switch alone") << "" << on << false;
    }
    void values_written_elsewhere_count() {
        QFETCH(QString, run_value);
        QFETCH(QString, task_manager_flag);
        QFETCH(bool, enabled);
        if (!run_value.isEmpty()) {
            const RegResult added =
                reg({"add", RUN_KEY, "/v", NAME, "/t", "REG_SZ", "/d", run_value, "/f"});
            QVERIFY2(added.code == 0, qPrintable(added.output));
        }
        if (!task_manager_flag.isEmpty()) {
            const RegResult added = reg({"add", APPROVED_KEY, "/v", NAME, "/t", "REG_BINARY", "/d",
                                         task_manager_flag, "/f"});
            QVERIFY2(added.code == 0, qPrintable(added.output));
        }
        QCOMPARE(autostart_enabled(), enabled);
        reg({"delete", RUN_KEY, "/v", NAME, "/f"});  // finds nothing to delete in some rows
        QVERIFY(!autostart_enabled());
    }

    // A switch left at "disabled" in Task Manager would keep the new value from starting anything.
    void switching_on_clears_task_manager_s_switch() {
        const RegResult added = reg({"add", APPROVED_KEY, "/v", NAME, "/t", "REG_BINARY", "/d",
                                     "030000000000000000000000", "/f"});
        QVERIFY2(added.code == 0, qPrintable(added.output));
        QVERIFY(set_autostart_enabled(true, PROGRAM));
        QVERIFY(autostart_enabled());
        QVERIFY(!value_of(APPROVED_KEY).isValid());
    }
};

QTEST_GUILESS_MAIN(TestAutostartWindows)
#include "tst_autostart_windows.moc"
