// Where the locks of running widgets lie on POSIX systems: a folder of the widget's own in the
// user's session folder when the system made one for the user, else a folder of its own in the
// shared temporary folder; never one that another user could write in, and never by what the
// environment of a start says. The two places are given to the rule here, as the system gives
// /run/user and /tmp to the program.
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
        QTest::addColumn<QString>("expected");
        QTest::newRow("the session's") << int(PRIVATE) << int(MISSING) << "session";
        QTest::newRow("the session's, readable by others")
            << int(READABLE) << int(MISSING) << "session";
        QTest::newRow("none from the system: one made") << int(MISSING) << int(MISSING) << "own";
        QTest::newRow("none from the system: one made before")
            << int(MISSING) << int(PRIVATE) << "own";
        QTest::newRow("the session's, open to others")
            << int(OPEN_TO_OTHERS) << int(MISSING) << "own";
        QTest::newRow("the session's, a link") << int(A_LINK) << int(MISSING) << "own";
        QTest::newRow("the session's, a file") << int(A_FILE) << int(MISSING) << "own";
        QTest::newRow("the session's, another user's")
            << int(ANOTHER_USERS) << int(MISSING) << "own";
        // The user's own, left open by a umask or a hand: closed again.
        QTest::newRow("one made before, readable by others")
            << int(MISSING) << int(READABLE) << "own";
        QTest::newRow("one made before, open to others")
            << int(MISSING) << int(OPEN_TO_OTHERS) << "own";
        QTest::newRow("one made before, a link") << int(MISSING) << int(A_LINK) << "";
        QTest::newRow("one made before, a file") << int(MISSING) << int(A_FILE) << "";
        QTest::newRow("one made before, another user's")
            << int(MISSING) << int(ANOTHER_USERS) << "";
    }
    void the_runtime_folder_is_the_users_own() {
        QFETCH(int, session);
        QFETCH(int, own);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString private_folder = root.filePath("private");
        const QString sessions = root.filePath("run-user");
        const QString session_folder = sessions + '/' + QString::number(geteuid());
        const QString shared = root.filePath("tmp");
        const QString own_folder = shared + "/daygild-" + QString::number(geteuid());
        QVERIFY(make(private_folder, PRIVATE, {}));
        QVERIFY(QDir().mkpath(sessions) && QDir().mkpath(shared));
        if ((session == ANOTHER_USERS || own == ANOTHER_USERS) && geteuid() != 0) {
            QSKIP("only the superuser gives a folder to another user");
        }
        QVERIFY(make(session_folder, Folder(session), private_folder));
        QVERIFY(make(own_folder, Folder(own), private_folder));
        // Whatever these say: they differ between the starts of one user.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(private_folder));
        qputenv("TMPDIR", QFile::encodeName(private_folder));

        const RuntimeFolder folder = runtime_folder_in(sessions, shared);
        const QString expected_path = expected == "session" ? session_folder + "/daygild"
                                      : expected == "own"   ? own_folder
                                                            : QString();
        QCOMPARE(folder.path, expected_path);
        QCOMPARE(folder.problem.isEmpty(), !expected_path.isEmpty());
        if (expected_path.isEmpty()) {
            QVERIFY2(folder.problem.contains(own_folder), qPrintable(folder.problem));
        } else {
            QVERIFY(QFileInfo(expected_path).isDir() && !QFileInfo(expected_path).isSymLink());
            QCOMPARE(mode_of(expected_path), 0700u);
        }
        // What was not the user's is left as it was.
        if (session == ANOTHER_USERS || session == OPEN_TO_OTHERS) {
            QCOMPARE(mode_of(session_folder) & 0777, session == ANOTHER_USERS ? 0700u : 0777u);
        }
        if (own == ANOTHER_USERS) {
            QCOMPARE(mode_of(own_folder) & 0777, 0700u);
        }
        QCOMPARE(mode_of(private_folder) & 0777, 0700u);
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtime_folder_posix.moc"
