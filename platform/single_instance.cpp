// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <atomic>
#include <cstdio>

#include "platform/foreground_handover.h"
#include "platform/runtime_names.h"

namespace {

constexpr int ANSWER_POLL_MS = 20;
// A start that keeps losing the lock to yet other starts runs after so many rounds of asking.
constexpr int ROUNDS = 4;

// Said once, at the start: otherwise a second widget on the same file would be a mystery.
void run_unguarded(const QString &problem) {
    std::fprintf(stderr,
                 "daygild: %s; this widget runs without the guard that keeps one widget per "
                 "settings folder\n",
                 qPrintable(problem));
}

}  // namespace

SingleInstance::SingleInstance(const QString &settings_folder, RuntimeFolder runtime,
                               QObject *parent)
    : QObject(parent),
      _runtime(std::move(runtime)),
      _name(_runtime.path.isEmpty() ? QString() : runtime_name(settings_folder)),
      _lock_file(instance_lock_file(settings_folder, _runtime)),
      _lock(_lock_file) {
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &SingleInstance::_check);
}

SingleInstance::Start SingleInstance::claim() {
    if (_name.isEmpty()) {
        run_unguarded(_runtime.problem);
        return Start::run;
    }
    for (int round = 0; round < ROUNDS; ++round) {
        FileLock::State state = _lock.acquire();
        if (state == FileLock::State::held_by_another) {
            allow_foreground_handover(_lock.holder());
            const QString request = _leave_request();
            if (request.isEmpty()) {
                run_unguarded(QStringLiteral("no request can be left in %1")
                                  .arg(QDir::toNativeSeparators(_runtime.path)));
                return Start::run;
            }
            if (_answered(request)) {
                return Start::step_aside;
            }
            state = _lock.take_over();
        }
        switch (state) {
            case FileLock::State::held:
                _hold();
                return Start::run;
            case FileLock::State::failed:
                run_unguarded(QStringLiteral("the lock %1 cannot be made")
                                  .arg(QDir::toNativeSeparators(_lock_file)));
                return Start::run;
            case FileLock::State::held_by_another:
                // Yet another start took it over first: that one is asked next.
                break;
        }
    }
    run_unguarded(QStringLiteral("other starts keep taking the lock %1")
                      .arg(QDir::toNativeSeparators(_lock_file)));
    return Start::run;
}

void SingleInstance::let_go() {
    _stop_watching();
    _lock.release();
}

QString SingleInstance::_file(const QString &suffix) const {
    return _name.isEmpty() ? QString() : QDir(_runtime.path).filePath(_name + suffix);
}

// A request file of this start's own, so that the requests of starts that wait at the same time
// never stand for one another. It appears whole, by a rename, so the running widget never finds
// it still open. The running widget hears of it by the lock file, the one file it watches: a new
// time on it wakes that widget alone, where a change of the folder would wake the widgets of every
// settings folder of the user.
QString SingleInstance::_leave_request() const {
    static std::atomic<int> requests_made = 0;
    const QString request =
        _file(request_suffix(QCoreApplication::applicationPid(), ++requests_made));
    QSaveFile file(request);
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) {
        return {};
    }
    QFile lock(_lock_file);
    if (lock.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        lock.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }
    return request;
}

// The running widget answers by taking the request. Whoever removes the request has it: a
// request taken back unanswered raises nothing should the running widget go on later, and one
// that cannot be taken back any more was answered just now.
bool SingleInstance::_answered(const QString &request) const {
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo::exists(request)) {
        if (waited.elapsed() >= ANSWER_WAIT_MS) {
            return !QFile::remove(request);
        }
        QThread::msleep(ANSWER_POLL_MS);
    }
    return true;
}

// The lock file is watched from here on, so that no request lies unnoticed and a take-over (which
// removes the file this widget locked) reaches this widget as soon as it runs again, however long
// it was stopped. Requests that starts left for the widget this one replaced, and any change
// before the watch, are seen once events run.
void SingleInstance::_hold() {
    _watcher.addPath(_lock_file);
    QMetaObject::invokeMethod(this, &SingleInstance::_check, Qt::QueuedConnection);
}

// A new time on the lock file (a request), its removal (a take-over, or a clean-up of the
// temporary folder) come here. Removing a request is what takes it: one raise for all the
// requests taken at once, however many changes announce them.
void SingleInstance::_check() {
    if (!_still_holds()) {
        // Superseded once and for good: what the watch still reports is the newer widget's.
        disconnect(&_watcher, nullptr, this, nullptr);
        _stop_watching();
        allow_foreground_handover(_lock.holder());
        _leave_request();
        emit superseded();
        return;
    }
    // A lock file made again is a new file, which the watch of the old one does not see.
    _stop_watching();
    _watcher.addPath(_lock_file);
    const QDir folder(_runtime.path);
    bool taken = false;
    for (const QString &request :
         folder.entryList({_name + QStringLiteral("-*.request")}, QDir::Files)) {
        taken = QFile::remove(folder.filePath(request)) || taken;
    }
    if (taken) {
        emit raise_requested();
    }
}

void SingleInstance::_stop_watching() {
    if (!_watcher.files().isEmpty()) {
        _watcher.removePaths(_watcher.files());
    }
}

// A lock file that is gone, as after a clean-up of the temporary folder, is simply made again;
// one that another widget holds was taken over while this one did not answer.
bool SingleInstance::_still_holds() {
    return _lock.holds_path() || _lock.acquire() != FileLock::State::held_by_another;
}
