// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/runtime_folder_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace {

enum class Owner { missing, user, other };

// Another user who could write in the folder could hold the lock in this user's place or take
// the requests; a link could lead anywhere. So the folder must be a real folder of this user's.
Owner owner(const QByteArray &folder, struct stat *status) {
    if (lstat(folder.constData(), status) != 0) {
        return Owner::missing;
    }
    return S_ISDIR(status->st_mode) && status->st_uid == geteuid() ? Owner::user : Owner::other;
}

// The widget's own folder, made when missing and closed to others when it is open to them, as
// after a umask that left it readable. One that another user made first is refused.
RuntimeFolder own_folder(const QString &folder) {
    const QByteArray name = QFile::encodeName(folder);
    mkdir(name.constData(), 0700);
    struct stat status {};
    switch (owner(name, &status)) {
        case Owner::missing:
            return {{}, QStringLiteral("%1 cannot be made").arg(folder)};
        case Owner::other:
            return {{},
                    QStringLiteral("%1 belongs to another user or is not a folder").arg(folder)};
        case Owner::user:
            break;
    }
    if ((status.st_mode & 0777) != 0700 && chmod(name.constData(), 0700) != 0) {
        return {{}, QStringLiteral("%1 is open to other users").arg(folder)};
    }
    return {folder, {}};
}

}  // namespace

RuntimeFolder runtime_folder_in(const QString &shared_folder) {
    // Not the session folder /run/user/<uid>, though XDG_RUNTIME_DIR names it: it is there for
    // some starts of a user and missing for others (from cron, su or a container before the
    // first session, and again after the last one ends), and two starts that lock in two places
    // would be two widgets on one file.
    return own_folder(
        QDir(shared_folder).filePath(QStringLiteral("daygild-") + QString::number(geteuid())));
}

RuntimeFolder runtime_folder() {
    return runtime_folder_in(QStringLiteral("/tmp"));
}
