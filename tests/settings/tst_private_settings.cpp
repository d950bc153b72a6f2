// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The settings hold the salary: what a save makes is for its user alone whatever the umask, and a
// symbolic link that another user put in the way is never followed, so that nobody else who may
// write to the settings folder can make the next save write over another file of the user's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "made_links.h"
#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"
#include "saving_user.h"
#include "settings/unusable_copy.h"
#include "test_files.h"

namespace {

// A user that is neither the test's nor root: a link given to it stands for another user's.
constexpr uid_t OTHER_UID = 4242;
constexpr int CHILD_WAIT_MS = 30000;

const Moment MORNING = make_moment(2026, 12, 14, 9, 30);

// A file of the user's that has nothing to do with the widget.
const QByteArray PRECIOUS = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";

// The umask of the process until the end of the scope.
class Umask {
  public:
    explicit Umask(mode_t mask) : _before(::umask(mask)) {}
    ~Umask() { ::umask(_before); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

  private:
    mode_t _before;
};

QString mode_of(const QString &path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return QStringLiteral("missing");
    }
    return QString::number(status.st_mode & 07777, 8);
}

// Runs `work` in a child process that is `user`, and says whether it returned true.
bool in_child_as(const SavingUser &user, const std::function<bool()> &work) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(user.become() && work() ? 0 : 1);
    }
    if (child < 0) {
        return false;
    }
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited > CHILD_WAIT_MS) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestPrivateSettings : public QObject {
    Q_OBJECT

  private slots:
    void folders_a_save_makes_are_private_data();
    void folders_a_save_makes_are_private();
    void a_copy_of_the_bytes_is_private();
    void a_link_of_another_user_is_left_alone_data();
    void a_link_of_another_user_is_left_alone();
    void a_link_of_root_is_followed();
};

void TestPrivateSettings::folders_a_save_makes_are_private_data() {
    // Links as make_links takes them, made before the save; the settings root is "appdata".
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("made");  // folders under the root that the save makes
    QTest::newRow("the settings folder and its root")
        << QStringList{} << QStringList{"appdata", "appdata/Goldmere"};
    QTest::newRow("the settings folder under a root that is there")
        << QStringList{"appdata/notes=ROOT/notes"} << QStringList{"appdata/Goldmere"};
    QTest::newRow("a linked settings folder, its target and the folder above it")
        << QStringList{"appdata/Goldmere=ROOT/dotfiles/goldmere"}
        << QStringList{"dotfiles", "dotfiles/goldmere"};
}

// Under umask 000, as a session started by a careless script has it: every folder made is the
// user's alone, and a folder that was there keeps its own bits.
void TestPrivateSettings::folders_a_save_makes_are_private() {
    QFETCH(QStringList, links);
    QFETCH(QStringList, made);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    make_links(root, links);
    const QString there_before = mode_of(root.filePath("appdata"));
    const SettingsLocations locations = SettingsLocations::under(root.filePath("appdata"));
    {
        const Umask careless(0);
        RunningCopy running(locations);
        running.shown = small_settings();
        QVERIFY(running.save());
    }
    QCOMPARE(read_file(locations.CONFIG_FILE), file_text(small_settings()));
    for (const QString &folder : made) {
        QCOMPARE(mode_of(root.filePath(folder)) + " " + folder, "700 " + folder);
    }
    if (!made.contains("appdata")) {
        QCOMPARE(mode_of(root.filePath("appdata")), there_before);
    }
}

// Where the system lets only a file's owner (or a user who may write it) give it a second name,
// a copy of another user's unusable file is a copy of its bytes: a new file, for its user alone
// whatever the file's own bits and the umask.
void TestPrivateSettings::a_copy_of_the_bytes_is_private() {
    if (::geteuid() != 0) {
        QSKIP("needs root: the file belongs to root, the copy is made by nobody");
    }
    if (read_file("/proc/sys/fs/protected_hardlinks").trimmed() != "1") {
        QSKIP("hard links are not protected here, so the copy is a second name of the file");
    }
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    const QByteArray slipped = file_text(small_settings()).replace("true", "true,");
    write_file(locations.CONFIG_FILE, slipped);
    const SavingUser nobody = SavingUser::for_saving();
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(locations.CONFIG_FILE).constData(), 0644) == 0);
    QVERIFY(nobody.own(locations.CONFIG_DIR, 0755));

    const QString copy =
        QDir(locations.CONFIG_DIR).filePath("settings.unreadable-20261214-093000.json");
    QVERIFY(in_child_as(nobody, [&] {
        const Umask careless(0);
        QString made;
        return static_cast<bool>(keep_unusable_file(locations.CONFIG_FILE, MORNING, made)) &&
               made == copy;
    }));
    QCOMPARE(read_file(copy), slipped);
    QCOMPARE(mode_of(copy), "600");
    QCOMPARE(mode_of(locations.CONFIG_FILE), "644");
}

void TestPrivateSettings::a_link_of_another_user_is_left_alone_data() {
    // Links as make_links takes them; the settings root is "appdata", the user's own file
    // "precious" under the root.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("foreign");  // the link given to the other user, or empty
    QTest::addColumn<QString>("written");  // the file the save writes, when it goes through
    QTest::newRow("the settings file, another user's link to a file of the user's")
        << QStringList{"appdata/Goldmere/settings.json=ROOT/precious"}
        << "appdata/Goldmere/settings.json"
        << "";
    QTest::newRow("the settings folder, another user's link into a folder of the user's")
        << QStringList{"appdata/Goldmere=ROOT/keys"} << "appdata/Goldmere"
        << "";
    QTest::newRow("a chain whose second link is another user's")
        << QStringList{"appdata/Goldmere/settings.json=ROOT/mine.json", "mine.json=ROOT/precious"}
        << "mine.json"
        << "";
    QTest::newRow("the user's own link is followed")
        << QStringList{"appdata/Goldmere/settings.json=ROOT/mine.json", "mine.json=ROOT/precious"}
        << ""
        << "precious";
}

void TestPrivateSettings::a_link_of_another_user_is_left_alone() {
    QFETCH(QStringList, links);
    QFETCH(QString, foreign);
    QFETCH(QString, written);
    if (::geteuid() != 0 && !foreign.isEmpty()) {
        QSKIP("needs root, to give a link to another user");
    }
    QTemporaryDir root;
    QVERIFY(root.isValid());
    write_file(root.filePath("precious"), PRECIOUS);
    QVERIFY(QDir().mkpath(root.filePath("keys")));
    write_file(root.filePath("keys/settings.json"), PRECIOUS);
    make_links(root, links);
    if (!foreign.isEmpty()) {
        QCOMPARE(
            ::lchown(QFile::encodeName(root.filePath(foreign)).constData(), OTHER_UID, OTHER_UID),
            0);
    }
    const SettingsLocations locations = SettingsLocations::under(root.filePath("appdata"));

    RunningCopy running(locations);
    running.shown = small_settings();
    const SaveResult saved = running.save();
    if (written.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(saved.path(), root.filePath(foreign));
        QCOMPARE(saved.reason(), "a link that belongs to another user, left as it is");
        QCOMPARE(read_file(root.filePath("precious")), PRECIOUS);
        QCOMPARE(read_file(root.filePath("keys/settings.json")), PRECIOUS);
        QVERIFY(QFileInfo(root.filePath(foreign)).isSymLink());
    } else {
        QVERIFY2(saved, qPrintable(saved.reason()));
        QCOMPARE(read_file(root.filePath(written)), file_text(small_settings()));
    }
    // The same for a save that does not go through the running copy.
    QCOMPARE(static_cast<bool>(save_folders_and_file(locations, next_settings())),
             !written.isEmpty());
    if (written.isEmpty()) {
        QCOMPARE(read_file(root.filePath("precious")), PRECIOUS);
    }
}

// A link that the administrator made (a system's own set-up) is as good as one's own: a user's
// save goes through it.
void TestPrivateSettings::a_link_of_root_is_followed() {
    if (::geteuid() != 0) {
        QSKIP("needs root, to make a link of root's in a folder of another user's");
    }
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.filePath("appdata"));
    const QString target = root.filePath("shared/settings.json");
    write_file(target, file_text(previous_settings()));
    QVERIFY(QDir().mkpath(locations.CONFIG_DIR));
    QVERIFY(QFile::link(target, locations.CONFIG_FILE));
    const SavingUser nobody = SavingUser::for_saving();
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    for (const QString &path :
         {locations.CONFIG_ROOT, locations.CONFIG_DIR, root.filePath("shared")}) {
        QVERIFY(nobody.own(path, 0755));
    }
    QVERIFY(nobody.own(target, 0600));
    QVERIFY(in_child_as(nobody, [&] {
        RunningCopy running(locations);
        running.shown = small_settings();
        return static_cast<bool>(running.save());
    }));
    QVERIFY(QFileInfo(locations.CONFIG_FILE).isSymLink());
    QCOMPARE(read_file(target), file_text(small_settings()));
}

QTEST_GUILESS_MAIN(TestPrivateSettings)
#include "tst_private_settings.moc"
