// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

// The user a save test saves as, so that folder permissions count: root may write anywhere, so
// a test run as root saves as "nobody"; any other user saves as itself.
#include <QFile>
#include <QString>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

struct SavingUser {
    uid_t uid;
    gid_t gid;

    static SavingUser the_tests_own() { return {::geteuid(), ::getegid()}; }

    static SavingUser for_saving() {
        if (::geteuid() != 0) {
            return the_tests_own();
        }
        const passwd *nobody = ::getpwnam("nobody");
        return nobody ? SavingUser{nobody->pw_uid, nobody->pw_gid} : SavingUser{65534, 65534};
    }

    // In a child process before it saves: drops root for this user. Async-signal-safe.
    bool become() const {
        return ::geteuid() != 0 ||
               (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0);
    }

    // Gives the path to this user (when the test may) with the mode.
    bool own(const QString &path, mode_t mode) const {
        const QByteArray name = QFile::encodeName(path);
        return (::geteuid() != 0 || ::chown(name.constData(), uid, gid) == 0) &&
               ::chmod(name.constData(), mode) == 0;
    }
};
