// A settings folder that its user may not write to, holding a settings file that the user may
// write: the save cannot make a temporary file there, so it writes the file in place.
//
// Root may write anywhere, so as root each save runs in a child process that has become the
// unprivileged user "nobody", who owns the file but not the folder.
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "save_checks.h"
#include "saved_texts.h"

namespace {

constexpr int CHILD_WAIT_MS = 30000;
constexpr int POLL_MS = 10;

struct User {
    uid_t uid;
    gid_t gid;
};

// Who saves: the test's own user, or "nobody" when the test runs as root.
User saving_user() {
    if (::geteuid() != 0) {
        return {::geteuid(), ::getegid()};
    }
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

enum class Outcome { SAVED, FAILED, BROKEN };

// Saves in a child process that runs as the saving user.
Outcome save_as(const User &user, const SettingsLocations &locations,
                const SavedSettings &settings) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            ::_exit(2);
        }
        ::_exit(save_settings_file(locations, settings) ? 0 : 1);
    }
    if (child < 0) {
        return Outcome::BROKEN;
    }
    const QDeadlineTimer deadline(CHILD_WAIT_MS);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Outcome::BROKEN;
        }
        QThread::msleep(POLL_MS);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return Outcome::BROKEN;
    }
    return WEXITSTATUS(status) == 0 ? Outcome::SAVED : Outcome::FAILED;
}

ino_t inode_of(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

bool set_owner_and_mode(const QString &path, const User &owner, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    return (::geteuid() != 0 || ::chown(name.constData(), owner.uid, owner.gid) == 0) &&
           ::chmod(name.constData(), mode) == 0;
}

}  // namespace

Q_DECLARE_METATYPE(Outcome)

class TestUnwritableFolder : public QObject {
    Q_OBJECT

  private slots:
    void save_data();
    void save();
};

void TestUnwritableFolder::save_data() {
    QTest::addColumn<bool>("folder_writable");
    QTest::addColumn<bool>("file_there");
    QTest::addColumn<bool>("file_writable");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("in_place");  // same file, not a new one renamed over it

    QTest::newRow("folder writable: replaced whole")
        << true << true << true << Outcome::SAVED << false;
    QTest::newRow("file writable: written in place")
        << false << true << true << Outcome::SAVED << true;
    QTest::newRow("file read-only: left alone")
        << false << true << false << Outcome::FAILED << true;
    QTest::newRow("no file: nowhere to write")
        << false << false << false << Outcome::FAILED << false;
}

void TestUnwritableFolder::save() {
    QFETCH(bool, folder_writable);
    QFETCH(bool, file_there);
    QFETCH(bool, file_writable);
    QFETCH(Outcome, outcome);
    QFETCH(bool, in_place);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const User user = saving_user();
    QVERIFY(save_settings_file(locations, previous_settings()));
    if (!file_there) {
        QVERIFY(QFile::remove(locations.CONFIG_FILE));
    } else {
        QVERIFY(set_owner_and_mode(locations.CONFIG_FILE, user, file_writable ? 0644 : 0444));
    }
    // An unwritable folder belongs to the test's user and has no write bit, which stops
    // "nobody" and the test's user alike.
    const User test_user{::geteuid(), ::getegid()};
    QVERIFY(set_owner_and_mode(root.path(), test_user, 0755));
    QVERIFY(folder_writable ? set_owner_and_mode(locations.CONFIG_DIR, user, 0755)
                            : set_owner_and_mode(locations.CONFIG_DIR, test_user, 0555));
    const ino_t inode_before = inode_of(locations.CONFIG_FILE);

    QCOMPARE(save_as(user, locations, small_settings()), outcome);

    const QByteArray expected = outcome == Outcome::SAVED ? file_text(small_settings())
                                : file_there              ? file_text(previous_settings())
                                                          : QByteArray();
    QCOMPARE(read_file(locations.CONFIG_FILE), expected);
    QCOMPARE(QFile::exists(locations.CONFIG_FILE), file_there || outcome == Outcome::SAVED);
    if (file_there) {
        QCOMPARE(inode_of(locations.CONFIG_FILE) == inode_before, in_place);
    }
    QCOMPARE(stray_files(locations), QStringList());
    // Lets QTemporaryDir clean up.
    QVERIFY(set_owner_and_mode(locations.CONFIG_DIR, test_user, 0755));
}

QTEST_GUILESS_MAIN(TestUnwritableFolder)
#include "tst_unwritable_folder.moc"
