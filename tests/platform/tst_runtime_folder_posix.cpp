// Where the lock of a running widget lies on POSIX systems: the session's runtime folder, or a
// folder of the user's own in the temporary folder, and neither when another user could write
// in it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/runtime_folder.h"

namespace {

enum Folder { MISSING, PRIVATE, OPEN_TO_OTHERS, A_LINK, ANOTHER_USERS };

// "nobody" on most systems.
constexpr uid_t ANOTHER_USER = 65534;

}  // namespace

class TestRuntimeFolder : public QObject {
    Q_OBJECT

    // Taken before any test points the temporary folder elsewhere.
    const QString temporary = QDir::tempPath();

    static bool make(const QString &path, Folder kind, const QString &elsewhere) {
        const QByteArray name = QFile::encodeName(path);
        switch (kind) {
            case MISSING:
                return true;
            case A_LINK:
                return QFile::link(elsewhere, path);
            case ANOTHER_USERS:
                return mkdir(name, 0700) == 0 && chown(name, ANOTHER_USER, ANOTHER_USER) == 0;
            default:
                return mkdir(name, 0700) == 0 &&
                       chmod(name, kind == OPEN_TO_OTHERS ? 0777 : 0700) == 0;
        }
    }

  private slots:
    void cleanup() {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary));
    }

    void the_runtime_folder_is_private_to_the_user_data() {
        QTest::addColumn<int>("session");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the session's") << int(PRIVATE) << int(MISSING) << "session";
        QTest::newRow("none from the session: one made") << int(MISSING) << int(MISSING) << "own";
        QTest::newRow("none from the session: one made before")
            << int(MISSING) << int(PRIVATE) << "own";
        QTest::newRow("the session's, open to others")
            << int(OPEN_TO_OTHERS) << int(MISSING) << "own";
        QTest::newRow("the session's, a link") << int(A_LINK) << int(MISSING) << "own";
        QTest::newRow("the session's, another user's")
            << int(ANOTHER_USERS) << int(MISSING) << "own";
        QTest::newRow("one made before, open to others")
            << int(MISSING) << int(OPEN_TO_OTHERS) << "";
        QTest::newRow("one made before, a link") << int(MISSING) << int(A_LINK) << "";
        QTest::newRow("one made before, another user's")
            << int(MISSING) << int(ANOTHER_USERS) << "";
    }
    void the_runtime_folder_is_private_to_the_user() {
        QFETCH(int, session);
        QFETCH(int, own);
        QFETCH(QString, expected);
        QTemporaryDir root(temporary + "/tst_runtime_folder-XXXXXX");
        const QString private_folder = root.filePath("private");
        const QString session_folder = root.filePath("session");
        const QString own_folder = root.filePath(QStringLiteral("daygild-%1").arg(geteuid()));
        QVERIFY(make(private_folder, PRIVATE, {}));
        if ((session == ANOTHER_USERS || own == ANOTHER_USERS) && geteuid() != 0) {
            QSKIP("only the superuser gives a folder to another user");
        }
        QVERIFY(make(session_folder, Folder(session), private_folder));
        QVERIFY(make(own_folder, Folder(own), private_folder));
        if (session != MISSING) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session_folder));
        }
        qputenv("TMPDIR", QFile::encodeName(root.path()));

        const QString folder = runtime_folder();
        QCOMPARE(folder, expected == "session" ? session_folder
                         : expected == "own"   ? own_folder
                                               : QString());
        if (expected == "own") {
            struct stat status {};
            QCOMPARE(lstat(QFile::encodeName(folder), &status), 0);
            QCOMPARE(status.st_mode & 0777, 0700u);
        }
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtime_folder_posix.moc"
