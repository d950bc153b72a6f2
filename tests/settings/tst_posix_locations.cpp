// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Where the settings go on a POSIX system when its usual signs are missing: a start without HOME,
// and a settings file or a settings folder that is a symbolic link into a folder that is not there
// yet.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "made_links.h"
#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "settings/config_loader.h"

namespace {

// Sets or, for "unset", removes an environment variable until the end of the scope.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char *name, const QByteArray &value)
        : _name(name), _was_set(qEnvironmentVariableIsSet(name)), _before(qgetenv(name)) {
        value == "unset" ? qunsetenv(name) : qputenv(name, value);
    }
    ~EnvironmentVariable() { _was_set ? qputenv(_name, _before) : qunsetenv(_name); }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

  private:
    const char *_name;
    bool _was_set;
    QByteArray _before;
};

// A file at a path given as bytes, which need not be UTF-8, with the folders it needs.
void write_at(const QByteArray &path, const QByteArray &text) {
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        ::mkdir(path.left(slash).constData(), 0700);
    }
    FILE *file = std::fopen(path.constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(text.constData(), 1, text.size(), file), std::size_t(text.size()));
    QCOMPARE(std::fclose(file), 0);
}

QByteArray read_at(const QByteArray &path) {
    QByteArray text;
    if (FILE *file = std::fopen(path.constData(), "rb")) {
        char piece[512];
        for (std::size_t got = 0; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) {
            text.append(piece, static_cast<qsizetype>(got));
        }
        std::fclose(file);
    }
    return text;
}

}  // namespace

class TestPosixLocations : public QObject {
    Q_OBJECT

  private slots:
    void without_home_the_user_database_names_the_home_data();
    void without_home_the_user_database_names_the_home();
    void a_name_that_is_not_utf8_is_neither_read_nor_saved_data();
    void a_name_that_is_not_utf8_is_neither_read_nor_saved();
    void a_linked_settings_file_stays_a_link_data();
    void a_linked_settings_file_stays_a_link();
    void a_linked_settings_folder_is_made_where_it_points_data();
    void a_linked_settings_folder_is_made_where_it_points();
    void a_settings_folder_that_cannot_be_made_says_why_data();
    void a_settings_folder_that_cannot_be_made_says_why();
};

void TestPosixLocations::without_home_the_user_database_names_the_home_data() {
    QTest::addColumn<QByteArray>("home");  // "unset" for no variable at all
    QTest::addColumn<QByteArray>("appdata");
    QTest::addColumn<bool>("from_database");  // else from APPDATA
    QTest::newRow("HOME and APPDATA unset") << QByteArray("unset") << QByteArray("unset") << true;
    QTest::newRow("HOME and APPDATA empty") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("APPDATA still comes first")
        << QByteArray("unset") << QByteArray("/tmp/roaming") << false;
}

void TestPosixLocations::without_home_the_user_database_names_the_home() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, appdata);
    QFETCH(bool, from_database);
    const passwd *account = ::getpwuid(::getuid());
    if (!account || !account->pw_dir || account->pw_dir[0] == '\0') {
        QSKIP("the test's user has no home folder in the user database");
    }
    const QString database_home = QDir::cleanPath(QFile::decodeName(account->pw_dir));

    const EnvironmentVariable home_variable("HOME", home);
    const EnvironmentVariable appdata_variable("APPDATA", appdata);
    const QString root = from_database ? database_home : QString::fromLocal8Bit(appdata);
    const SettingsLocations locations = SettingsLocations::from_environment();
    QCOMPARE(locations.CONFIG_ROOT, root);
    QCOMPARE(locations.CONFIG_FILE, QDir(root).filePath("Goldmere/settings.json"));
}

void TestPosixLocations::a_name_that_is_not_utf8_is_neither_read_nor_saved_data() {
    // Under the test's root; "unset" for no variable at all.
    QTest::addColumn<QByteArray>("appdata");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("unreachable");  // what the reason says, "ROOT" for the root
    QTest::newRow("APPDATA whose last byte is 0xFF")
        << QByteArray("roaming\xFF") << QByteArray("home")
        << R"(APPDATA "ROOT/roaming\xff" is not a name this program can reach)";
    QTest::newRow("HOME whose last byte is 0xFF, APPDATA unset")
        << QByteArray("unset") << QByteArray("home\xFF")
        << R"(HOME "ROOT/home\xff" is not a name this program can reach)";
    QTest::newRow("APPDATA in Latin-1, a backslash in it")
        << QByteArray("r\xE9\\glages") << QByteArray("home")
        << R"(APPDATA "ROOT/r\xe9\x5cglages" is not a name this program can reach)";
    QTest::newRow("APPDATA in UTF-8 beyond ASCII is reached")
        << QByteArray("\xE6\x97\xA5\xE8\xBF\x9B") << QByteArray("home") << "";
}

// Qt names files by UTF-16: bytes that are not UTF-8 decode to U+FFFD, a twin folder of another
// name. Neither that twin nor the real folder is read or written; the widget starts with the
// defaults.
void TestPosixLocations::a_name_that_is_not_utf8_is_neither_read_nor_saved() {
    QFETCH(QByteArray, appdata);
    QFETCH(QByteArray, home);
    QFETCH(QString, unreachable);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray root_bytes = QFile::encodeName(root.path()) + "/";
    const QByteArray named = root_bytes + (appdata == "unset" ? home : appdata);
    const EnvironmentVariable appdata_variable("APPDATA",
                                               appdata == "unset" ? appdata : root_bytes + appdata);
    const EnvironmentVariable home_variable("HOME", root_bytes + home);
    const QByteArray real_file = named + "/Goldmere/settings.json";
    const SavedSettings in_real_file = {"9100", "20", "8:30", "17:30", 0, 0, true};
    write_at(real_file, file_text(in_real_file));
    const QString twin_file = QFile::decodeName(real_file);
    const SavedSettings in_twin = {"9200", "20", "8:30", "17:30", 0, 0, true};

    if (unreachable.isEmpty()) {
        const SettingsLocations locations = SettingsLocations::from_environment();
        QCOMPARE(locations.CONFIG_FILE, twin_file);
        QCOMPARE(locations.unreachable, QString());
        QCOMPARE(std::get<std::string>(load_config(locations).record.monthly_salary), "9100");
        return;
    }
    write_file(twin_file, file_text(in_twin));
    const SettingsLocations locations = SettingsLocations::from_environment();
    QCOMPARE(locations.unreachable, unreachable.replace("ROOT", root.path()));
    RunningCopy running(locations);
    QCOMPARE(running.shown.monthly_salary, std::get<std::string>(DEFAULTS.monthly_salary));
    running.shown = small_settings();
    const SaveResult saved = running.save();
    QVERIFY(!saved);
    QCOMPARE(saved.reason(), locations.unreachable);
    QVERIFY(!save_folders_and_file(locations, small_settings()));
    QCOMPARE(read_at(real_file), file_text(in_real_file));
    QCOMPARE(read_file(twin_file), file_text(in_twin));
    QCOMPARE(QDir(QFileInfo(twin_file).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"settings.json"});
}

void TestPosixLocations::a_linked_settings_file_stays_a_link_data() {
    QTest::addColumn<QString>("link");  // what settings.json says; "ROOT" stands for the root
    QTest::addColumn<QString>("second_link");  // under the root, linked to the target, or empty
    QTest::addColumn<QString>("target");       // the file finally written, under the root
    QTest::addColumn<bool>("target_folder_there");
    QTest::newRow("target folder there") << "ROOT/dotfiles/settings.json"
                                         << ""
                                         << "dotfiles/settings.json" << true;
    QTest::newRow("target folder missing") << "ROOT/dotfiles/goldmere/settings.json"
                                           << ""
                                           << "dotfiles/goldmere/settings.json" << false;
    QTest::newRow("relative link into a missing folder")
        << "../dotfiles/goldmere/settings.json"
        << ""
        << "dotfiles/goldmere/settings.json" << false;
    QTest::newRow("link to a link into a missing folder")
        << "ROOT/linked.json"
        << "linked.json"
        << "dotfiles/goldmere/settings.json" << false;
}

// A dotfile manager links the settings file into a repository that may not be checked out yet.
// Every save writes through the link into the folders it needs, and the link stays the link.
void TestPosixLocations::a_linked_settings_file_stays_a_link() {
    QFETCH(QString, link);
    QFETCH(QString, second_link);
    QFETCH(QString, target);
    QFETCH(bool, target_folder_there);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    link.replace("ROOT", root.path());
    QVERIFY(QDir().mkpath(locations.CONFIG_DIR));
    QVERIFY(QFile::link(link, locations.CONFIG_FILE));
    if (!second_link.isEmpty()) {
        QVERIFY(QFile::link(root.filePath(target), root.filePath(second_link)));
    }
    if (target_folder_there) {
        QVERIFY(QDir().mkpath(QFileInfo(root.filePath(target)).path()));
    }
    QCOMPARE(QFileInfo::exists(QFileInfo(root.filePath(target)).path()), target_folder_there);

    for (const SavedSettings &settings : {small_settings(), next_settings()}) {
        QVERIFY(save_folders_and_file(locations, settings));
        QVERIFY(QFileInfo(locations.CONFIG_FILE).isSymLink());
        QCOMPARE(QFile::symLinkTarget(locations.CONFIG_FILE),
                 QDir::cleanPath(QDir(locations.CONFIG_DIR).filePath(link)));
        QCOMPARE(read_file(root.filePath(target)), file_text(settings));
        QCOMPARE(stray_files(locations), QStringList());
        const SettingsRecord record = load_config(locations).record;
        QCOMPARE(std::get<std::string>(record.monthly_salary), settings.monthly_salary);
    }
}

void TestPosixLocations::a_linked_settings_folder_is_made_where_it_points_data() {
    // Links as make_links takes them. The settings root (APPDATA) is "appdata".
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("target");  // the file finally written, under the root
    QTest::newRow("settings folder linked into a dotfiles folder not checked out")
        << QStringList{"appdata/Goldmere=ROOT/dotfiles/Goldmere"}
        << "dotfiles/Goldmere/settings.json";
    QTest::newRow("relative link") << QStringList{"appdata/Goldmere=../dotfiles/Goldmere"}
                                   << "dotfiles/Goldmere/settings.json";
    QTest::newRow("link to a link") << QStringList{"appdata/Goldmere=ROOT/stow/Goldmere",
                                                   "stow/Goldmere=ROOT/dotfiles/Goldmere"}
                                    << "dotfiles/Goldmere/settings.json";
    QTest::newRow("the settings root linked")
        << QStringList{"appdata=ROOT/roaming/appdata"} << "roaming/appdata/Goldmere/settings.json";
    QTest::newRow("a linked folder, and in it a linked file")
        << QStringList{"appdata/Goldmere=ROOT/stow/Goldmere",
                       "stow/Goldmere/settings.json=ROOT/dotfiles/settings.json"}
        << "dotfiles/settings.json";
}

// The dotfile manager may link the settings folder, or a folder above it, rather than the file:
// the save makes the folders the links point to, and every link stays a link.
void TestPosixLocations::a_linked_settings_folder_is_made_where_it_points() {
    QFETCH(QStringList, links);
    QFETCH(QString, target);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.filePath("appdata"));
    make_links(root, links);
    QVERIFY(!QFileInfo::exists(root.filePath(target)));

    QVERIFY(save_folders_and_file(locations, small_settings()));
    QCOMPARE(read_file(root.filePath(target)), file_text(small_settings()));
    // As the widget saves: through the lock on the folder and the merge.
    RunningCopy running(locations);
    running.shown = next_settings();
    QVERIFY(running.save());
    QCOMPARE(read_file(root.filePath(target)), file_text(next_settings()));
    for (const QString &link : links) {
        QVERIFY2(QFileInfo(root.filePath(link.section('=', 0, 0))).isSymLink(), qPrintable(link));
    }
    QCOMPARE(QDir(QFileInfo(root.filePath(target)).path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(target).fileName()});
    QCOMPARE(std::get<std::string>(load_config(locations).record.monthly_salary),
             next_settings().monthly_salary);
}

// A folder the save cannot make is a failure that says where and why, never a hang or a crash.
void TestPosixLocations::a_settings_folder_that_cannot_be_made_says_why_data() {
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("in_the_way");  // a plain file under the root, or empty
    QTest::addColumn<QString>("path");        // where the save stopped, under the root
    QTest::addColumn<QString>("reason");
    QTest::newRow("a plain file where the folder belongs") << QStringList{} << "appdata/Goldmere"
                                                           << "appdata/Goldmere"
                                                           << "not a folder";
    QTest::newRow("a plain file above it") << QStringList{} << "appdata"
                                           << "appdata"
                                           << "not a folder";
    QTest::newRow("a link to a plain file")
        << QStringList{"appdata/Goldmere=ROOT/notes.txt"} << "notes.txt"
        << "notes.txt"
        << "not a folder";
    QTest::newRow("a loop of links") << QStringList{"appdata/Goldmere=ROOT/appdata/Goldmere"} << ""
                                     << "appdata/Goldmere"
                                     << "too many levels of symbolic links";
}

void TestPosixLocations::a_settings_folder_that_cannot_be_made_says_why() {
    QFETCH(QStringList, links);
    QFETCH(QString, in_the_way);
    QFETCH(QString, path);
    QFETCH(QString, reason);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.filePath("appdata"));
    if (!in_the_way.isEmpty()) {
        write_file(root.filePath(in_the_way), "mine");
    }
    make_links(root, links);
    const SaveResult saved = save_folders_and_file(locations, small_settings());
    QVERIFY(!saved);
    QCOMPARE(saved.path(), root.filePath(path));
    QCOMPARE(saved.reason(), reason);
    if (!in_the_way.isEmpty()) {
        QCOMPARE(read_file(root.filePath(in_the_way)), "mine");
    }
}

QTEST_GUILESS_MAIN(TestPosixLocations)
#include "tst_posix_locations.moc"
