// A settings folder that its user may not write to, holding a settings file that the user may
// write: the save cannot make a temporary file there, so it rewrites the file in place.
//
// Each save runs in a forked child as the saving user: "nobody" when the test runs as root,
// who owns the file but not the folder.
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

#include "save_checks.h"
#include "saved_texts.h"
#include "saving_user.h"

namespace {

constexpr int CHILD_WAIT_MS = 30000;
constexpr int POLL_MS = 10;

enum class Outcome { SAVED, FAILED, BROKEN };

Outcome save_as(const SavingUser &user, const SettingsLocations &locations,
                const SavedSettings &settings) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!user.become()) {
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
    QTest::addColumn<bool>("old_file_longer");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("in_place");  // the same file, not a new one renamed over it

    QTest::newRow("folder writable: replaced whole")
        << true << true << true << false << Outcome::SAVED << false;
    QTest::newRow("file writable: written in place")
        << false << true << true << false << Outcome::SAVED << true;
    QTest::newRow("file writable, longer old text: cut to length")
        << false << true << true << true << Outcome::SAVED << true;
    QTest::newRow("file read-only: left alone")
        << false << true << false << false << Outcome::FAILED << true;
    QTest::newRow("no file: nowhere to write")
        << false << false << false << false << Outcome::FAILED << false;
}

void TestUnwritableFolder::save() {
    QFETCH(bool, folder_writable);
    QFETCH(bool, file_there);
    QFETCH(bool, file_writable);
    QFETCH(bool, old_file_longer);
    QFETCH(Outcome, outcome);
    QFETCH(bool, in_place);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const SavingUser user = SavingUser::for_saving();
    const SavingUser test_user = SavingUser::the_tests_own();
    const SavedSettings old_settings = old_file_longer ? large_settings() : previous_settings();
    QVERIFY(save_settings_file(locations, old_settings));
    if (!file_there) {
        QVERIFY(QFile::remove(locations.CONFIG_FILE));
    } else {
        QVERIFY(user.own(locations.CONFIG_FILE, file_writable ? 0644 : 0444));
    }
    // An unwritable folder belongs to the test's user and has no write bit, which stops
    // "nobody" and the test's user alike.
    QVERIFY(test_user.own(root.path(), 0755));
    QVERIFY(folder_writable ? user.own(locations.CONFIG_DIR, 0755)
                            : test_user.own(locations.CONFIG_DIR, 0555));
    const ino_t inode_before = inode_of(locations.CONFIG_FILE);

    QCOMPARE(save_as(user, locations, small_settings()), outcome);

    const QByteArray expected = outcome == Outcome::SAVED ? file_text(small_settings())
                                : file_there              ? file_text(old_settings)
                                                          : QByteArray();
    QCOMPARE(read_file(locations.CONFIG_FILE), expected);
    QCOMPARE(QFile::exists(locations.CONFIG_FILE), file_there || outcome == Outcome::SAVED);
    if (file_there) {
        QCOMPARE(inode_of(locations.CONFIG_FILE) == inode_before, in_place);
    }
    QCOMPARE(stray_files(locations), QStringList());
    // Lets QTemporaryDir clean up.
    QVERIFY(test_user.own(locations.CONFIG_DIR, 0755));
}

QTEST_GUILESS_MAIN(TestUnwritableFolder)
#include "tst_unwritable_folder.moc"
