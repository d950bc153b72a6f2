// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/runtime_names.h"

#include <QCryptographicHash>
#include <QDir>

#include "platform/folder_key.h"

QString runtime_name(const QString &settings_folder) {
    const QByteArray path = folder_key(settings_folder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("daygild-") + QString::fromLatin1(hash.left(16));
}

namespace {

QString runtime_file(const QString &settings_folder, const RuntimeFolder &runtime,
                     const QString &suffix) {
    if (runtime.path.isEmpty()) {
        return {};
    }
    return QDir(runtime.path).filePath(runtime_name(settings_folder) + suffix);
}

}  // namespace

QString save_lock_file(const QString &settings_folder, const RuntimeFolder &runtime) {
    return runtime_file(settings_folder, runtime, QStringLiteral(".save"));
}

QString instance_lock_file(const QString &settings_folder, const RuntimeFolder &runtime) {
    return runtime_file(settings_folder, runtime, QStringLiteral(".lock"));
}
