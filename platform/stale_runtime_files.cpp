// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/stale_runtime_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/file_lock.h"
#include "platform/runtime_names.h"
#include "platform/single_instance.h"

namespace {

// A start waits ANSWER_WAIT_MS with its request, a few rounds at most, and then takes it back; a
// request this much older was left by a start that did not end as it should.
constexpr qint64 ABANDONED_AFTER_MS = 15 * SingleInstance::ANSWER_WAIT_MS;

bool abandoned(const QString &request, std::int64_t asker) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return own_plain_file(request) &&
           QFileInfo(request).lastModified().msecsTo(now) > ABANDONED_AFTER_MS &&
           !process_running(asker);
}

}  // namespace

void remove_stale_runtime_files(const RuntimeFolder &runtime) {
    if (runtime.path.isEmpty()) {
        return;
    }
    const QDir folder(runtime.path);
    for (const QString &name : folder.entryList({QStringLiteral("daygild-*")},
                                                QDir::Files | QDir::System | QDir::Hidden)) {
        const QString path = folder.filePath(name);
        const RuntimeFile file = runtime_file(name);
        switch (file.kind) {
            case RuntimeFile::Kind::instance_lock:
            case RuntimeFile::Kind::save_lock:
                FileLock::remove_if_free(path);
                break;
            case RuntimeFile::Kind::request:
                if (abandoned(path, file.asker)) {
                    QFile::remove(path);
                }
                break;
            case RuntimeFile::Kind::other:
                break;
        }
    }
}
