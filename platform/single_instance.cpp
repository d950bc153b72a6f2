#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/foreground_handover.h"

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent),
      _folder(folder),
      _request_file(QDir(folder).filePath(QStringLiteral("front.request"))),
      _lock(QDir(folder).filePath(QStringLiteral("running.lock"))) {
    // The widget runs for days, so the age of the lock says nothing: only a lock whose owner
    // has ended, crashed or killed, counts as stale.
    _lock.setStaleLockTime(0);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::_take_request);
}

SingleInstance::Start SingleInstance::claim() {
    // Where the folder or the lock cannot be made, the widget runs unguarded rather than not at
    // all.
    if (!QDir().mkpath(_folder)) {
        return Start::run;
    }
    if (_lock.tryLock(0)) {
        // A request left for a widget that has since ended is cleared: this one shows itself
        // anyway. The folder is watched first, so that no request lies unnoticed until some
        // later change in the folder announces it.
        _watcher.addPath(_folder);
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
    if (request.open(QIODevice::WriteOnly)) {
        request.commit();
    }
    return Start::step_aside;
}

// Every change in the folder comes here, the settings saves included. Removing the request is
// what takes it: one request, one raise, however many changes announce it.
void SingleInstance::_take_request() {
    if (QFile::remove(_request_file)) {
        emit raise_requested();
    }
}
