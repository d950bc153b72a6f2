#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include "platform/foreground_handover.h"
#include "platform/runtime_folder.h"

namespace {

constexpr int ANSWER_POLL_MS = 20;

// The runtime folder's file for the settings folder, named by a hash of its cleaned absolute
// path: the same however the path was written, and short whatever its length.
QString file_for(const QString &runtime, const QString &settings_folder, const char *suffix) {
    if (runtime.isEmpty()) {
        return {};
    }
    const QByteArray path = QDir::cleanPath(QFileInfo(settings_folder).absoluteFilePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return QDir(runtime).filePath(
        QStringLiteral("daygild-%1.%2")
            .arg(QString::fromLatin1(hash.left(16)), QString::fromLatin1(suffix)));
}

}  // namespace

SingleInstance::SingleInstance(const QString &settings_folder, QObject *parent)
    : QObject(parent),
      _runtime_folder(runtime_folder()),
      _request_file(file_for(_runtime_folder, settings_folder, "request")),
      _lock(file_for(_runtime_folder, settings_folder, "lock")) {
    // The widget runs for days, so the age of the lock says nothing: only a lock whose owner
    // has ended, crashed or killed, counts as stale.
    _lock.setStaleLockTime(0);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::_take_request);
}

SingleInstance::Start SingleInstance::claim() {
    // With no private runtime folder the widget runs unguarded rather than not at all.
    if (_runtime_folder.isEmpty()) {
        return Start::run;
    }
    if (_lock.tryLock(0)) {
        // A request left for a widget that has since ended is cleared: this one shows itself
        // anyway. The folder is watched first, so that no request lies unnoticed until some
        // later change in the folder announces it.
        _watcher.addPath(_runtime_folder);
        QFile::remove(_request_file);
        return Start::run;
    }
    if (_lock.error() != QLockFile::LockFailedError) {
        return Start::run;
    }
    qint64 owner = 0;
    if (_lock.getLockInfo(&owner, nullptr, nullptr)) {
        allow_foreground_handover(owner);
    }
    // Appears whole, by a rename, so the running widget never finds it still open.
    QSaveFile request(_request_file);
    if (!request.open(QIODevice::WriteOnly) || !request.commit()) {
        return Start::run;
    }
    // A running widget that is hung or stopped holds the lock but never answers. This start
    // cannot take the lock then and runs unguarded.
    return _answered() ? Start::step_aside : Start::run;
}

// The running widget answers by taking the request. Whoever removes the request has it: a
// request taken back unanswered raises nothing should the running widget go on later, and one
// that cannot be taken back any more was answered just now.
bool SingleInstance::_answered() {
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo::exists(_request_file)) {
        if (waited.elapsed() >= ANSWER_WAIT_MS) {
            return !QFile::remove(_request_file);
        }
        QThread::msleep(ANSWER_POLL_MS);
    }
    return true;
}

// Every change in the runtime folder comes here, the other programs' files included. Removing
// the request is what takes it: one request, one raise, however many changes announce it.
void SingleInstance::_take_request() {
    if (QFile::remove(_request_file)) {
        emit raise_requested();
    }
}
