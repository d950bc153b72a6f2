// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Something other than a regular file standing for the settings file (a named pipe, a socket, a
// device, a folder), itself or at the end of a link, is the user's doing: a save never replaces
// it, never opens it, and fails saying why. Run as root (CI), a save through a link to a null
// device used to turn the device node into a plain file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "running_copy.h"
#include "save_checks.h"
#include "saved_texts.h"

namespace {

// Makes the node `kind` at `path`; false with the reason when the system refuses.
bool make_node(const QString &kind, const QString &path, QString &refused) {
    const QByteArray name = QFile::encodeName(path);
    int made = -1;
    if (kind == "named pipe") {
        made = ::mkfifo(name.constData(), 0666);
    } else if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
            refused = "path too long for a socket";
            return false;
        }
        std::copy(name.begin(), name.end(), address.sun_path);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        made = ::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::close(server);
    } else if (kind == "null device") {
        made = ::mknod(name.constData(), S_IFCHR | 0666, ::makedev(1, 3));
    } else if (kind == "zero device") {
        made = ::mknod(name.constData(), S_IFCHR | 0666, ::makedev(1, 5));
    } else if (kind == "folder") {
        made = ::mkdir(name.constData(), 0755);
    }
    if (made != 0) {
        refused = qt_error_string(errno);
    }
    return made == 0;
}

struct Node {
    mode_t type = 0;
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Node &, const Node &) = default;
};

Node node_at(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return {static_cast<mode_t>(status.st_mode & S_IFMT), status.st_rdev, status.st_ino};
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class TestNotARegularFile : public QObject {
    Q_OBJECT

  private slots:
    void is_never_replaced_data();
    void is_never_replaced();
};

void TestNotARegularFile::is_never_replaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked");  // settings.json a link to it, in another folder
    for (const char *kind : {"named pipe", "socket", "null device", "zero device", "folder"}) {
        QTest::addRow("%s", kind) << QString(kind) << false;
        QTest::addRow("link to a %s", kind) << QString(kind) << true;
    }
}

void TestNotARegularFile::is_never_replaced() {
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const SettingsLocations locations = SettingsLocations::under(root.path());
    QVERIFY(QDir().mkpath(locations.CONFIG_DIR));
    const QString node = linked ? root.filePath("dev/settings") : locations.CONFIG_FILE;
    QVERIFY(QDir().mkpath(QFileInfo(node).path()));
    QString refused;
    if (!make_node(kind, node, refused)) {
        QSKIP(qPrintable("cannot make a " + kind + " here: " + refused));
    }
    if (linked) {
        QVERIFY(QFile::link(node, locations.CONFIG_FILE));
    }
    const Node before = node_at(node);

    const SaveResult saved = save_folders_and_file(locations, small_settings());
    QVERIFY(!saved);
    QCOMPARE(saved.path(), node);
    QCOMPARE(saved.reason(), "not a regular file, left as it is");
    // As the widget saves: it reads the file first, and keeps no copy of what it cannot read.
    RunningCopy running(locations);
    QVERIFY(!running.save());
    QCOMPARE(running.takings, 0);

    QCOMPARE(node_at(node), before);
    QCOMPARE(entries(locations.CONFIG_DIR), QStringList{"settings.json"});
    QCOMPARE(entries(QFileInfo(node).path()), QStringList{QFileInfo(node).fileName()});
    if (kind == "folder") {
        QCOMPARE(entries(node), QStringList());
    }
}

QTEST_GUILESS_MAIN(TestNotARegularFile)
#include "tst_not_a_regular_file.moc"
