#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/runtime_folder.h"

namespace {

// Another user who could write in the folder could hold the lock in this user's place or take
// the requests; a link could lead anywhere.
bool private_to_user(const QString &folder) {
    struct stat status {};
    return QDir::isAbsolutePath(folder) &&
           lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

}  // namespace

QString runtime_folder() {
    // Set by the session, but inherited too by a program started as another user, through sudo.
    const QString session_folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (private_to_user(session_folder)) {
        return session_folder;
    }
    // Anybody may have made this name first in the shared folder; only a folder made by this
    // user and closed to the others counts.
    const QString own_folder = QDir::temp().filePath(QStringLiteral("daygild-%1").arg(geteuid()));
    mkdir(QFile::encodeName(own_folder).constData(), 0700);
    return private_to_user(own_folder) ? own_folder : QString();
}
