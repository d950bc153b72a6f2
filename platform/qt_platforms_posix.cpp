// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/qt_platforms_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QThread>
#include <csignal>

namespace {

// The pause between two looks at the child, so a trial can outlast its limit by about this much.
constexpr int TRIAL_POLL_MS = 10;

// Where Qt looks for platform plug-ins: the given folder first, then the "platforms" folder of
// each plug-in folder.
QStringList plugin_folders() {
    QStringList folders;
    // An empty value is skipped, since QDir would take an empty path for the current folder.
    if (const QString given = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        !given.isEmpty()) {
        folders << given;
    }
    QStringList roots = qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
    roots << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &root : roots) {
        folders << root + QStringLiteral("/platforms");
    }
    return folders;
}

}  // namespace

QStringList installed_qt_platforms() {
    QStringList names;
    for (const QString &folder : plugin_folders()) {
        const QDir plugins(folder);
        for (const QString &file : plugins.entryList(QDir::Files)) {
            // A file that is no Qt plug-in gives an empty object, so its IID fails the test below
            // and it is passed over.
            const QJsonObject description = QPluginLoader(plugins.filePath(file)).metaData();
            if (!description.value(QStringLiteral("IID"))
                     .toString()
                     .startsWith(QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegration"))) {
                continue;
            }
            const QJsonArray keys = description.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            // One plug-in may answer to several names.
            for (const QJsonValue &key : keys) {
                names << key.toString().toLower();
            }
        }
    }
    // The same plug-in may lie in two of the folders; its name is kept once.
    names.sort();
    names.removeDuplicates();
    return names;
}

PlatformTrial try_qt_platforms(const QString &platforms, int wait_ms) {
    const QByteArray chosen = platforms.toLocal8Bit();
    // The trial runs in a copy of the process, so an abort there ends only the child.
    const pid_t child = fork();
    if (child < 0) {
        return PlatformTrial::undecided;
    }
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        // A plug-in that gives up aborts: the child ends at Qt's fatal message instead, and
        // leaves no core should it crash.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // Set before Qt starts below, so that a fatal message during start-up already ends in exit
        // code 1, which the parent reads as fails.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtFatalMsg) {
                _exit(1);
            }
        });
        // Changed after the fork, so the parent's own environment stays as it was.
        qputenv("QT_QPA_PLATFORM", chosen);
        int argc = 1;
        char name[] = "daygild";
        char *argv[] = {name, nullptr};
        const QGuiApplication trial(argc, argv);
        // Without a screen the first window would abort the program all the same.
        _exit(QGuiApplication::primaryScreen() ? 0 : 1);
    }
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    pid_t ended = 0;
    // waitpid gives 0 while the child runs. It is asked before the time is checked, so a child
    // that ended during the last pause still counts, and a wait of 0 ms still gets one look.
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < wait_ms) {
        QThread::msleep(TRIAL_POLL_MS);
    }
    if (ended != child) {
        // The second waitpid blocks until the killed child is gone and collects it, so that no
        // zombie stays behind.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return PlatformTrial::undecided;
    }
    // A child ended by a signal has not exited in this sense, so a crash counts as fails, like
    // exit code 1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PlatformTrial::starts
                                                         : PlatformTrial::fails;
}
