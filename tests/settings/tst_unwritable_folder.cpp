// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// A settings folder that its user may not write to, holding a settings file that the user may
// write: the save cannot make a temporary file there, so it rewrites the file in place. The folder
// that counts is the one holding the file a link names, wherever the link is.
//
// Each save runs in a forked child as the saving user: "nobody" when the test runs as root,
// who owns the file but not the folder. It saves as the widget does, reading and merging first.
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

#include "running_copy.h"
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
        RunningCopy running(locations);
        running.shown = settings;
        ::_exit(running.save() ? 0 : 1);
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
    QTest::addColumn<bool>("linked");  // settings.json a link to the file in another folder
    QTest::addColumn<bool>("folder_writable");  // the folder of the file itself
    QTest::addColumn<bool>("file_there");
    QTest::addColumn<int>("file_mode");
    QTest::addColumn<bool>("old_file_longer");
    QTest::addColumn<bool>("old_file_usable");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("in_place");  // the same file, not a new one renamed over it

    QTest::newRow("folder writable: replaced whole")
        << false << true << true << 0644 << false << true << Outcome::SAVED << false;
    QTest::newRow("file writable: written in place")
        << false << false << true << 0644 << false << true << Outcome::SAVED << true;
    QTest::newRow("file writable, longer old text: cut to length")
        << false << false << true << 0644 << true << true << Outcome::SAVED << true;
    QTest::newRow("file read-only: left alone")
        << false << false << true << 0444 << false << true << Outcome::FAILED << true;
    QTest::newRow("no file: nowhere to write")
        << false << false << false << 0644 << false << true << Outcome::FAILED << false;
    // What it holds cannot be merged, and might be another copy's edits.
    QTest::newRow("folder writable, file not readable: left alone")
        << false << true << true << 0200 << false << true << Outcome::FAILED << true;
    // No copy of it can be kept in the folder, and losing the user's only copy is worse than
    // losing an edit.
    QTest::newRow("file writable but unusable: left alone")
        << false << false << true << 0644 << false << false << Outcome::FAILED << true;
    QTest::newRow("linked, its folder writable: replaced whole")
        << true << true << true << 0644 << false << true << Outcome::SAVED << false;
    QTest::newRow("linked, its folder not writable: written in place")
        << true << false << true << 0644 << false << true << Outcome::SAVED << true;
}

void TestUnwritableFolder::save() {
    QFETCH(bool, linked);
    QFETCH(bool, folder_writable);
    QFETCH(bool, file_there);
    QFETCH(int, file_mode);
    QFETCH(bool, old_file_longer);
    QFETCH(bool, old_file_usable);
    QFETCH(Outcome, outcome);
    QFETCH(bool, in_place);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const SavingUser user = SavingUser::for_saving();
    const SavingUser test_user = SavingUser::the_tests_own();
    // Linked: a folder of the test's user, such as one a package put in place, holds a file of
    // the saving user's.
    const QString file_folder = linked ? root.filePath("shared") : locations.CONFIG_DIR;
    const QString file = QDir(file_folder).filePath("settings.json");
    QVERIFY(QDir().mkpath(file_folder));
    if (linked) {
        QVERIFY(QDir().mkpath(locations.CONFIG_DIR));
        QVERIFY(QFile::link(file, locations.CONFIG_FILE));
    }
    const SavedSettings old_settings = old_file_longer ? large_settings() : previous_settings();
    const QByteArray old_text = old_file_usable ? file_text(old_settings)
                                                : file_text(old_settings).replace("true", "true,");
    write_file(file, old_text);
    if (!file_there) {
        QVERIFY(QFile::remove(file));
    } else {
        QVERIFY(user.own(file, static_cast<mode_t>(file_mode)));
    }
    // An unwritable folder belongs to the test's user and has no write bit, which stops
    // "nobody" and the test's user alike.
    QVERIFY(test_user.own(root.path(), 0755));
    QVERIFY(folder_writable ? user.own(file_folder, 0755) : test_user.own(file_folder, 0555));
    if (linked) {
        QVERIFY(user.own(locations.CONFIG_DIR, 0755));
    }
    const ino_t inode_before = inode_of(file);

    QCOMPARE(save_as(user, locations, small_settings()), outcome);

    const QByteArray expected = outcome == Outcome::SAVED ? file_text(small_settings())
                                : file_there              ? old_text
                                                          : QByteArray();
    QCOMPARE(read_file(locations.CONFIG_FILE), expected);
    QCOMPARE(QFile::exists(file), file_there || outcome == Outcome::SAVED);
    if (file_there) {
        QCOMPARE(inode_of(file) == inode_before, in_place);
    }
    QCOMPARE(stray_files(locations), QStringList());
    QCOMPARE(QDir(file_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QFile::exists(file) ? QStringList{"settings.json"} : QStringList());
    QCOMPARE(QFileInfo(locations.CONFIG_FILE).isSymLink(), linked);
    // Lets QTemporaryDir clean up.
    QVERIFY(test_user.own(file_folder, 0755));
}

QTEST_GUILESS_MAIN(TestUnwritableFolder)
#include "tst_unwritable_folder.moc"
