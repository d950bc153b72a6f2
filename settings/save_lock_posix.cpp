// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/save_lock.h"

namespace {

constexpr int RETRY_MS = 5;

bool names_file(const QByteArray &path, int descriptor) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

// The holder removes the file before it lets go, so that none is left behind; a copy that was
// waiting on the removed file then finds that the name no longer leads to it, and locks a new
// one.
SaveLock::SaveLock(const QString &lock_file, int wait_ms) : _lock_file(lock_file) {
    if (lock_file.isEmpty()) {
        return;
    }
    const QByteArray path = QFile::encodeName(lock_file);
    const QDeadlineTimer deadline(wait_ms);
    for (;;) {
        const int descriptor =
            ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            return;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            if (names_file(path, descriptor)) {
                _handle = descriptor;
                _state = State::held;
                return;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(descriptor);
            return;
        }
        ::close(descriptor);
        if (deadline.hasExpired()) {
            _state = State::busy;
            return;
        }
        QThread::msleep(RETRY_MS);
    }
}

SaveLock::~SaveLock() {
    if (_handle >= 0) {
        ::unlink(QFile::encodeName(_lock_file).constData());
        ::close(static_cast<int>(_handle));
    }
}
