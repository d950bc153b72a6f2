// Where the settings go on a POSIX system when its usual signs are missing: a start without HOME,
// and a settings file that is a symbolic link into a folder that is not there yet.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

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

}  // namespace

class TestPosixLocations : public QObject {
    Q_OBJECT

  private slots:
    void without_home_the_user_database_names_the_home_data();
    void without_home_the_user_database_names_the_home();
    void a_linked_settings_file_stays_a_link_data();
    void a_linked_settings_file_stays_a_link();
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
        QVERIFY(save_settings_file(locations, settings));
        QVERIFY(QFileInfo(locations.CONFIG_FILE).isSymLink());
        QCOMPARE(QFile::symLinkTarget(locations.CONFIG_FILE),
                 QDir::cleanPath(QDir(locations.CONFIG_DIR).filePath(link)));
        QCOMPARE(read_file(root.filePath(target)), file_text(settings));
        QCOMPARE(stray_files(locations), QStringList());
        const SettingsRecord record = load_config(locations);
        QCOMPARE(std::get<std::string>(record.monthly_salary), settings.monthly_salary);
    }
}

QTEST_GUILESS_MAIN(TestPosixLocations)
#include "tst_posix_locations.moc"
