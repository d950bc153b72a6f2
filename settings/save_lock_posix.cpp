#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "settings/save_lock.h"

namespace {

constexpr int RETRY_MS = 5;

}  // namespace

// The file stays once made: removing it on release would let two copies lock two files of one
// name, and would wake every watcher of the runtime folder at every save.
SaveLock::SaveLock(const QString &lock_file, int wait_ms) {
    if (lock_file.isEmpty()) {
        return;
    }
    const int descriptor = ::open(QFile::encodeName(lock_file).constData(),
                                  O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return;
    }
    _handle = descriptor;
    const QDeadlineTimer deadline(wait_ms);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;
        }
        if (deadline.hasExpired()) {
            _state = State::busy;
            return;
        }
        QThread::msleep(RETRY_MS);
    }
    _state = State::held;
}

SaveLock::~SaveLock() {
    if (_handle >= 0) {
        ::close(static_cast<int>(_handle));
    }
}
