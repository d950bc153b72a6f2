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

// flock() on a descriptor of the folder: released by the kernel when the descriptor closes, so a
// copy that is killed never leaves the folder locked.
SaveLock::SaveLock(const QString &folder) {
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    _handle = descriptor;
    const QDeadlineTimer deadline(SAVE_LOCK_WAIT_MS);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            return;
        }
        QThread::msleep(RETRY_MS);
    }
    _held = true;
}

SaveLock::~SaveLock() {
    if (_handle >= 0) {
        ::close(static_cast<int>(_handle));
    }
}
