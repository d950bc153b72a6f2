// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The start-at-login entry on freedesktop systems: where it is written, that a desktop reads it
// as meant (checked by desktop-file-validate and by GLib's own launcher), how entries written by
// others count, and that a failed write leaves the entry as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit_posix.h"
#include "platform/autostart.h"
#include "platform/desktop_entry_posix.h"
#include "test_files.h"

namespace {

// Generous, for a loaded machine; a healthy run needs a fraction of it.
constexpr int PROCESS_WAIT_MS = 30000;

// The user's folder and the system folders use this same file name, which is what lets an entry in
// one mask an entry in another.
const QString ENTRY_NAME = QStringLiteral("io.github.daygild.Daygild.desktop");

// Runs a tool to its end; its exit code, or -1 when it could not run or did not end in time.
int run(const QString &tool, const QStringList &arguments, QByteArray *output,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    // Error output joins the normal output, so a failing check can show everything the tool
    // printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // Also false when the tool could not be started. The kill and second wait then have nothing to
    // do; for a tool that hangs they make sure it is gone before the QProcess is destroyed.
    const bool ended = process.waitForFinished(PROCESS_WAIT_MS);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    *output = process.readAll();
    // After a crash the exit code means nothing, so that case gives -1 as well.
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// What desktop-file-validate finds wrong with `entry`, warnings included; empty when nothing.
QByteArray validation_findings(const QString &entry) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty()) {
        // Returned as a finding, so a machine without the tool fails the test instead of passing
        // it unchecked.
        return "desktop-file-validate is missing (Debian: desktop-file-utils)";
    }
    QByteArray output;
    const int code = run(tool, {entry}, &output);
    // Output is returned even with exit code 0, which is how a mere warning still counts.
    return code == 0 ? output : "exit code " + QByteArray::number(code) + ": " + output;
}

}  // namespace

// Every test works in a temporary folder of its own. init() points HOME and the XDG variables into
// it, so the autostart functions, which find their folders through these variables, stay away from
// the real login entries. The tests then write entries by hand or through set_autostart_enabled,
// and check both what autostart_enabled reports and which files are on disk.
class TestAutostartPosix : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;

    QString config_home() const { return root->filePath("config"); }
    QString user_entry() const { return config_home() + "/autostart/" + ENTRY_NAME; }
    // Folder 1 or 2, matching the two paths that init() puts in XDG_CONFIG_DIRS.
    QString system_entry(int folder) const {
        return root->filePath(QStringLiteral("system%1/autostart/").arg(folder) + ENTRY_NAME);
    }
    // The test binary itself stands in as the program, which gives an absolute path that surely
    // exists; an entry whose TryExec names a missing program counts as switched off.
    QString program() const { return QCoreApplication::applicationFilePath(); }
    QStringList files_in(const QString &folder) const {
        // Hidden files are listed too, so a temporary file left over from a write would show up.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private slots:
    // Runs before each test and each row of a table. Replacing the folder deletes the previous
    // one, and setting all the variables again undoes what a row changed, such as an unset
    // XDG_CONFIG_HOME.
    void init() {
        root = std::make_unique<QTemporaryDir>();
        // Matters when XDG_CONFIG_HOME gives no usable folder and the entry goes under .config in
        // the home folder.
        qputenv("HOME", root->filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", config_home().toUtf8());
        // The order is the order of importance: system1 comes before system2.
        qputenv("XDG_CONFIG_DIRS",
                (root->filePath("system1") + ':' + root->filePath("system2")).toUtf8());
    }

    // A path passes through two layers, the quoting of an Exec argument and then the escaping of a
    // string value, and the C++ literals double each backslash once more.
    void exec_value_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/lib/daygild/daygild"
                               << "/usr/lib/daygild/daygild";
        QTest::newRow("Chinese") << "/home/李/日进斗金/daygild"
                                 << "/home/李/日进斗金/daygild";
        QTest::newRow("space") << "/home/li/my apps/daygild"
                               << "\"/home/li/my apps/daygild\"";
        // A field code unless doubled, inside quotes as well.
        QTest::newRow("percent") << "/opt/100%/daygild"
                                 << "/opt/100%%/daygild";
        QTest::newRow("percent and space") << "/opt/100 %/daygild"
                                           << "\"/opt/100 %%/daygild\"";
        // Escaped inside the quotes, and that backslash escaped again as a string value.
        QTest::newRow("dollar") << "/home/a$b/daygild"
                                << "\"/home/a\\\\$b/daygild\"";
        // One backslash becomes two inside the quotes and four in the file, which makes eight in
        // this literal.
        QTest::newRow("backslash") << "/tmp/a\\b/daygild"
                                   << "\"/tmp/a\\\\\\\\b/daygild\"";
        QTest::newRow("double quote") << "/tmp/\"x\"/daygild"
                                      << "\"/tmp/\\\\\"x\\\\\"/daygild\"";
        QTest::newRow("backtick") << "/tmp/`x`/daygild"
                                  << "\"/tmp/\\\\`x\\\\`/daygild\"";
        // Reserved, so quoted, but not escaped inside the quotes.
        QTest::newRow("single quote") << "/tmp/it's/daygild"
                                      << "\"/tmp/it's/daygild\"";
        QTest::newRow("shell characters") << "/tmp/a;b&c|d<e>f~g*h?i#j(k)/daygild"
                                          << "\"/tmp/a;b&c|d<e>f~g*h?i#j(k)/daygild\"";
        // Line break and tab are escaped by the string value layer alone, so each has a single
        // backslash in the file.
        QTest::newRow("new line and tab") << "/tmp/a\nb\tc/daygild"
                                          << "\"/tmp/a\\nb\\tc/daygild\"";
        QTest::newRow("equals sign") << "/tmp/a=b/daygild"
                                     << "/tmp/a=b/daygild";
    }
    void exec_value() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(desktop_exec(program), exec);
    }

    void the_entry_goes_under_the_configuration_folder_data() {
        QTest::addColumn<QByteArray>("config_home");  // "<root>" stands for the test's folder
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("<root>/config") << "config/autostart";
        // A null array means the variable is removed; the empty but non-null one in the next row
        // means it is set to nothing. Both have to lead to the home folder.
        QTest::newRow("unset") << QByteArray() << "home/.config/autostart";
        QTest::newRow("empty") << QByteArray("") << "home/.config/autostart";
        // A relative folder would depend on where the widget was started.
        QTest::newRow("relative") << QByteArray("relative") << "home/.config/autostart";
    }
    void the_entry_goes_under_the_configuration_folder() {
        QFETCH(QByteArray, config_home);
        QFETCH(QString, folder);
        if (config_home.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            // The table is built before init() creates the folder for the row, so the real path
            // can only be filled in here. The fetched variable hides the member function of the
            // same name.
            qputenv("XDG_CONFIG_HOME", config_home.replace("<root>", root->path().toUtf8()));
        }
        QVERIFY(!autostart_enabled());
        QVERIFY(set_autostart_enabled(true, program()));
        // An exact list, so neither a second file nor a leftover may be in the folder.
        QCOMPARE(files_in(root->filePath(folder)), QStringList{ENTRY_NAME});
        QVERIFY(autostart_enabled());
        QVERIFY(set_autostart_enabled(false, program()));
        // There is no system entry to mask here, so switching off removes the file instead of
        // writing a hidden one.
        QVERIFY(files_in(root->filePath(folder)).isEmpty());
        QVERIFY(!autostart_enabled());
        // The relative value must not have created a folder where the test was started.
        QVERIFY(!QDir(QDir::current().filePath("relative")).exists());
    }

    void the_entry_is_valid_and_starts_a_program_with_an_awkward_path() {
        // No "%": written as "%%", as field codes ask, yet GLib 2.74 looks for the program under
        // the path with "%%" in it before it undoes that, and then loads no entry at all.
        const QString folder = root->filePath("a \"b\" $HOME it's \\c `d`;#(e) 日");
        const QString program = folder + "/daygild";
        // The script records the path it was started by and its argument count, so a path split at
        // a space or changed by a wrong escape shows up in the marker file.
        write_file(program, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$#\" > \"$MARKER\"\n");
        // Without the execute permission the launcher could not start the script.
        QVERIFY(QFile::setPermissions(
            program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup));
        QVERIFY(set_autostart_enabled(true, program));

        const QByteArray entry = read_file(user_entry());
        // The line break in front ties each key to the start of a line, so Name= cannot match the
        // end of a longer key. The group header has none because it opens the file.
        for (const char *line :
             {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Daygild\n",
              "\nIcon=io.github.daygild.Daygild\n", "\nX-GNOME-Autostart-enabled=true\n"}) {
            QVERIFY2(entry.startsWith(line) || entry.contains(line), line);
        }
        QVERIFY(!entry.contains("Hidden"));
        const QByteArray findings = validation_findings(user_entry());
        QVERIFY2(findings.isEmpty(), findings.constData());

        // GLib reads Exec and TryExec as a desktop does; a wrong quote or escape starts nothing.
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        QVERIFY2(!gio.isEmpty(), "gio is missing (Debian: libglib2.0-bin)");
        const QString marker = root->filePath("marker");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The marker's path travels through the environment, so the entry can stay exactly as the
        // widget writes it.
        environment.insert("MARKER", marker);
        QByteArray output;
        const int code = run(gio, {"launch", user_entry()}, &output, environment);
        QVERIFY2(code == 0, output + entry);
        // The launcher may return before the script has run, and the shell creates the marker
        // before printf fills it, so the test waits for text and not just for the file.
        QTRY_VERIFY2_WITH_TIMEOUT(read_file(marker).endsWith('\n'), output.constData(),
                                  PROCESS_WAIT_MS);
        // The path has to come back unchanged, with no arguments after it.
        QCOMPARE(QString::fromUtf8(read_file(marker)), program + "\n0\n");
    }

    void entries_written_elsewhere_count_as_a_desktop_reads_them_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Daygild\n";
        const QByteArray exec = "Exec=/usr/bin/daygild\n";
        QTest::newRow("plain") << head + exec << true;
        QTest::newRow("hidden") << head + exec + "Hidden=true\n" << false;
        QTest::newRow("hidden, spaced") << head + exec + "Hidden = true\n" << false;
        QTest::newRow("not hidden") << head + exec + "Hidden=false\n" << true;
        // Of two lines with the same key the last one counts.
        QTest::newRow("hidden, then not") << head + exec + "Hidden=true\nHidden=false\n" << true;
        // This key switches an entry off by itself, without Hidden.
        QTest::newRow("GNOME switched off") << head + exec + "X-GNOME-Autostart-enabled=false\n"
                                            << false;
        QTest::newRow("GNOME switched on") << head + exec + "X-GNOME-Autostart-enabled=true\n"
                                           << true;
        // Keys of other groups have no say; Hidden counts under [Desktop Entry].
        QTest::newRow("hidden in another group")
            << head + exec + "[Desktop Action quit]\nName=Quit\nExec=true\nHidden=true\n"
            << true;
        QTest::newRow("commented out") << head + exec + "# Hidden=true\n" << true;
        QTest::newRow("program gone") << head + exec + "TryExec=/nonexistent/daygild\n" << false;
        // A name without a slash is searched for on PATH, whereas the row above gives a full path
        // that has to exist.
        QTest::newRow("program found on PATH") << head + exec + "TryExec=sh\n" << true;
        QTest::newRow("no Exec") << head << false;
        QTest::newRow("empty Exec") << head + "Exec=\n" << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("not an entry") << QByteArray("\x89PNG\r\n\x1a\n", 8) << false;
    }
    void entries_written_elsewhere_count_as_a_desktop_reads_them() {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        write_file(user_entry(), entry);
        QCOMPARE(autostart_enabled(), enabled);
        // Removed by hand.
        QVERIFY(QFile::remove(user_entry()));
        // The answer changes as soon as the file is gone, so the state has to be read from disk at
        // each call and not remembered.
        QVERIFY(!autostart_enabled());
    }

    void a_folder_in_the_entry_s_place_is_no_entry() {
        // Creates a folder that has the entry's own file name.
        QVERIFY(QDir().mkpath(user_entry()));
        QVERIFY(!autostart_enabled());
        // Switching on has to report failure here and leave the folder in place, as the next line
        // checks.
        QVERIFY(!set_autostart_enabled(true, program()));
        QVERIFY(QFileInfo(user_entry()).isDir());
    }

    void a_system_entry_counts_until_the_user_s_masks_it() {
        // The entry lies in the second system folder, so it has to be found although the first
        // holds none. The false makes it an entry that is not hidden.
        write_file(system_entry(2), autostart_entry(program(), false));
        QVERIFY(autostart_enabled());

        // Removing nothing would leave it running; a hidden entry of the user's masks it.
        QVERIFY(set_autostart_enabled(false, program()));
        QVERIFY(!autostart_enabled());
        QVERIFY(read_file(user_entry()).contains("\nHidden=true\n"));
        const QByteArray findings = validation_findings(user_entry());
        QVERIFY2(findings.isEmpty(), findings.constData());
        // Masking works through the user's file alone; the system entry stays where it is.
        QVERIFY(QFileInfo::exists(system_entry(2)));

        QVERIFY(set_autostart_enabled(true, program()));
        QVERIFY(autostart_enabled());
        // Switching on again must leave no trace of the mask in the user's file.
        QVERIFY(!read_file(user_entry()).contains("Hidden"));
    }

    void only_the_most_important_system_entry_counts() {
        // The hidden entry in the first system folder decides, so the active one in the second is
        // not reached.
        write_file(system_entry(1), autostart_entry("/usr/bin/daygild", true));
        write_file(system_entry(2), autostart_entry(program(), false));
        QVERIFY(!autostart_enabled());
        // Nothing to mask: switching off leaves the user's folder empty.
        QVERIFY(set_autostart_enabled(false, program()));
        QVERIFY(!QFileInfo::exists(user_entry()));
    }

    void a_write_cut_short_leaves_the_entry_as_it_was_data() {
        QTest::addColumn<QByteArray>("before");
        // Empty stands for no file at all, which is why the test writes the entry only when there
        // is something in it.
        QTest::newRow("no entry") << QByteArray();
        QTest::newRow("hidden entry") << autostart_entry("/usr/bin/daygild", true);
    }
    void a_write_cut_short_leaves_the_entry_as_it_was() {
        QFETCH(QByteArray, before);
        if (!before.isEmpty()) {
            write_file(user_entry(), before);
        }
        // Made up front so that writing the file is the step that fails, in the row without an
        // entry too.
        QVERIFY(QDir().mkpath(config_home() + "/autostart"));
        {
            const FileSizeLimit limit(64);  // a full disk, well below the entry's size
            QVERIFY(!set_autostart_enabled(true, program()));
        }
        // Both rows have to end as they began: the old bytes, or still no file.
        QCOMPARE(read_file(user_entry()), before);
        QCOMPARE(QFileInfo::exists(user_entry()), !before.isEmpty());
        // Also proves that the failed write left no partial or temporary file next to the entry.
        QCOMPARE(files_in(config_home() + "/autostart"),
                 before.isEmpty() ? QStringList() : QStringList{ENTRY_NAME});
        // Off in both rows, since the entry is either absent or hidden.
        QVERIFY(!autostart_enabled());
    }

    void a_blocked_folder_fails_the_switch() {
        // A plain file takes the place of the autostart folder, so the folder cannot be created
        // and the entry has nowhere to go.
        write_file(config_home() + "/autostart", "not a folder");
        QVERIFY(!set_autostart_enabled(true, program()));
        QVERIFY(!autostart_enabled());
    }
};

// This main creates a QCoreApplication, which program() needs for applicationFilePath, but no
// graphical application.
QTEST_GUILESS_MAIN(TestAutostartPosix)
#include "tst_autostart_posix.moc"
