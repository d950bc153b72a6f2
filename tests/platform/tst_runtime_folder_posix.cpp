// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Where the locks of running widgets lie on POSIX systems: a folder of the widget's own in the
// shared temporary folder, with or without a session folder for the user; never one that
// another user could write in, and never by what the environment of a start says. The shared
// folder is given to the rule here, as the system gives /tmp to the program.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/runtime_folder_posix.h"

namespace {

enum Folder { MISSING, PRIVATE, READABLE, OPEN_TO_OTHERS, A_LINK, A_FILE, ANOTHER_USERS };

// "nobody" on most systems.
constexpr uid_t ANOTHER_USER = 65534;

mode_t mode_of(const QString &path) {
    struct stat status {};
    return lstat(QFile::encodeName(path), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

class TestRuntimeFolder : public QObject {
    Q_OBJECT

    static bool make(const QString &path, Folder kind, const QString &elsewhere) {
        const QByteArray name = QFile::encodeName(path);
        switch (kind) {
            case MISSING:
                return true;
            case A_LINK:
                return QFile::link(elsewhere, path);
            case A_FILE:
                return QFile(path).open(QIODevice::WriteOnly);
            case ANOTHER_USERS:
                return mkdir(name, 0700) == 0 && chown(name, ANOTHER_USER, ANOTHER_USER) == 0;
            default:
                return mkdir(name, 0700) == 0 && chmod(name, kind == OPEN_TO_OTHERS ? 0777
                                                             : kind == READABLE     ? 0755
                                                                                    : 0700) == 0;
        }
    }

  private slots:
    void cleanup() {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
    }

    void the_runtime_folder_is_the_users_own_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("taken");
        // A session folder or none: the place is the same, so that a start from cron or su
        // before the first session meets the widgets of later starts.
        for (const Folder session : {MISSING, PRIVATE}) {
            const char *const with = session == MISSING ? "no session folder" : "a session folder";
            QTest::addRow("%s, none made yet", with) << int(session) << int(MISSING) << true;
            QTest::addRow("%s, one made before", with) << int(session) << int(PRIVATE) << true;
        }
        // The user's own, left open by a umask or a hand: closed again.
        QTest::newRow("one made before, readable by others")
            << int(PRIVATE) << int(READABLE) << true;
        QTest::newRow("one made before, open to others")
            << int(PRIVATE) << int(OPEN_TO_OTHERS) << true;
        QTest::newRow("one made before, a link") << int(PRIVATE) << int(A_LINK) << false;
        QTest::newRow("one made before, a file") << int(PRIVATE) << int(A_FILE) << false;
        QTest::newRow("one made before, another user's")
            << int(PRIVATE) << int(ANOTHER_USERS) << false;
    }
    void the_runtime_folder_is_the_users_own() {
        QFETCH(int, session);
        QFETCH(int, own);
        QFETCH(bool, taken);
        QTemporaryDir root;
        const QString private_folder = root.filePath("private");
        const QString session_folder = root.filePath("run-user/") + QString::number(geteuid());
        const QString shared = root.filePath("tmp");
        const QString own_folder = shared + "/daygild-" + QString::number(geteuid());
        QVERIFY(make(private_folder, PRIVATE, {}));
        QVERIFY(QDir().mkpath(root.filePath("run-user")) && QDir().mkpath(shared));
        if (own == ANOTHER_USERS && geteuid() != 0) {
            QSKIP("only the superuser gives a folder to another user");
        }
        QVERIFY(make(session_folder, Folder(session), private_folder));
        QVERIFY(make(own_folder, Folder(own), private_folder));
        // Whatever these say: they differ between the starts of one user.
        qputenv("XDG_RUNTIME_DIR",
                QFile::encodeName(session == MISSING ? private_folder : session_folder));
        qputenv("TMPDIR", QFile::encodeName(private_folder));

        const RuntimeFolder folder = runtime_folder_in(shared);
        QCOMPARE(folder.path, taken ? own_folder : QString());
        QCOMPARE(folder.problem.isEmpty(), taken);
        if (taken) {
            QVERIFY(QFileInfo(own_folder).isDir() && !QFileInfo(own_folder).isSymLink());
            QCOMPARE(mode_of(own_folder), 0700u);
        } else {
            QVERIFY2(folder.problem.contains(own_folder), qPrintable(folder.problem));
        }
        // What was not the user's is left as it was.
        if (own == ANOTHER_USERS) {
            QCOMPARE(mode_of(own_folder) & 0777, 0700u);
        }
        QCOMPARE(mode_of(private_folder) & 0777, 0700u);
        QVERIFY(QDir(private_folder).isEmpty());
        if (session != MISSING) {
            QVERIFY(QDir(session_folder).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtime_folder_posix.moc"
