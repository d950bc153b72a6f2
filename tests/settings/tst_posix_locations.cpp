// Where the settings go on a POSIX system when its usual signs are missing: a start without HOME.
#include <QDir>
#include <QFile>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

#include "settings/locations.h"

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

QTEST_GUILESS_MAIN(TestPosixLocations)
#include "tst_posix_locations.moc"
