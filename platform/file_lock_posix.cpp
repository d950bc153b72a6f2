// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

#include "platform/file_lock.h"

namespace {

// A file that another start replaced or removed between our open and our lock is retried with
// the new one; a few rounds settle any race between starts.
constexpr int ATTEMPTS = 8;

bool same_file(int descriptor, const QByteArray &path) {
    struct stat held {};
    struct stat named {};
    return fstat(descriptor, &held) == 0 && lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Whatever stands at the lock's path and is not a plain file (a folder, a named pipe, a socket, a
// device, a link) would turn the guard off for every start, or let each start lock a file of
// its own through a link. The path lies in the user's private folder, so it is the user's to
// clear: a link goes, never its target; a folder with something in it is moved aside, said on
// standard error, rather than thrown away. True when the path is free for a plain file now.
bool clear_for_a_file(const QByteArray &path) {
    struct stat status {};
    if (lstat(path.constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return true;
    }
    if (!S_ISDIR(status.st_mode)) {
        return unlink(path.constData()) == 0 || errno == ENOENT;
    }
    if (rmdir(path.constData()) == 0 || errno == ENOENT) {
        return true;
    }
    const QByteArray aside = path + ".moved-aside-" + QByteArray::number(getpid());
    if (rename(path.constData(), aside.constData()) != 0) {
        return errno == ENOENT;
    }
    std::fprintf(stderr, "daygild: a folder stood where the lock belongs; moved it to %s\n",
                 aside.constData());
    return true;
}

bool is_regular_file(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

FileLock::State FileLock::acquire() {
    release();
    const QByteArray path = QFile::encodeName(_path);
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (!clear_for_a_file(path)) {
            return State::failed;
        }
        // Never through a link: the lock belongs in the private folder and nowhere else. A file
        // left read-only locks as well; it then names no holder. A pipe put there after the
        // check must not hold the start.
        constexpr int FLAGS = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
        int descriptor = open(path.constData(), O_RDWR | FLAGS, 0600);
        if (descriptor < 0 && errno == EACCES) {
            descriptor = open(path.constData(), O_RDONLY | FLAGS, 0600);
        }
        if (descriptor < 0) {
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
                continue;
            }
            return State::failed;
        }
        if (!is_regular_file(descriptor)) {
            close(descriptor);
            continue;
        }
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // Locked by one that is removing it (a widget that ends, or a start that clears
            // what a killed one left): the path is free for a new file.
            const bool removed = error == EWOULDBLOCK && !same_file(descriptor, path);
            close(descriptor);
            if (removed) {
                continue;
            }
            return error == EWOULDBLOCK ? State::held_by_another : State::failed;
        }
        if (same_file(descriptor, path)) {
            // Only the foreground hand-over reads it: the lock is held all the same without it.
            const QByteArray text = _holder_text();
            if (ftruncate(descriptor, 0) == 0) {
                [[maybe_unused]] const ssize_t written =
                    pwrite(descriptor, text.constData(), text.size(), 0);
            }
            _handle = descriptor;
            return State::held;
        }
        close(descriptor);
    }
    return State::failed;
}

FileLock::State FileLock::take_over() {
    release();
    // The holder keeps its lock on the file it opened; the path is free for a new one.
    if (unlink(QFile::encodeName(_path).constData()) != 0 && errno != ENOENT) {
        return State::failed;
    }
    return acquire();
}

bool FileLock::remove_if_free(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    // Held while it goes, so that no holder can take it between the check and the removal.
    const bool removed = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                         status.st_uid == geteuid() && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                         same_file(descriptor, name) && unlink(name.constData()) == 0;
    close(descriptor);
    return removed;
}

bool FileLock::holds_path() const {
    return _handle >= 0 && same_file(static_cast<int>(_handle), QFile::encodeName(_path));
}

QByteArray FileLock::_read_text() const {
    QFile file(_path);
    return file.open(QIODevice::ReadOnly) ? file.read(32) : QByteArray();
}

void FileLock::release() {
    if (_handle < 0) {
        return;
    }
    // Removed before it is let go: a start that opened it meanwhile then finds that the path no
    // longer names it and makes a new one, rather than hold a file that nobody else can find.
    if (holds_path()) {
        unlink(QFile::encodeName(_path).constData());
    }
    close(static_cast<int>(_handle));
    _handle = -1;
}
