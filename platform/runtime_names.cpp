// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/runtime_names.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

#include "platform/folder_key.h"

namespace {

// Builds the names of the runtime files and reads them back. Each name is a fixed prefix, the
// first hex digits of a hash and a suffix that tells the kind. The pattern in runtime_file repeats
// that shape by hand, so both sides must change together.
constexpr int HASH_DIGITS = 16;

QString file_in_runtime(const QString &settings_folder, const RuntimeFolder &runtime,
                        const QString &suffix) {
    // An empty path would make QDir mean the current directory, and the file would land there.
    if (runtime.path.isEmpty()) {
        return {};
    }
    return QDir(runtime.path).filePath(runtime_name(settings_folder) + suffix);
}

}  // namespace

QString runtime_name(const QString &settings_folder) {
    const QByteArray path = folder_key(settings_folder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("daygild-") + QString::fromLatin1(hash.left(HASH_DIGITS));
}

QString save_lock_file(const QString &settings_folder, const RuntimeFolder &runtime) {
    return file_in_runtime(settings_folder, runtime, QStringLiteral(".save"));
}

QString instance_lock_file(const QString &settings_folder, const RuntimeFolder &runtime) {
    return file_in_runtime(settings_folder, runtime, QStringLiteral(".lock"));
}

// Asker 4321 with number 2 gives "-4321-2.request".
QString request_suffix(std::int64_t asker, int number) {
    return QStringLiteral("-%1-%2.request").arg(asker).arg(number);
}

RuntimeFile runtime_file(const QString &file_name) {
    // The asker and the count as request_suffix writes them: decimal, without leading zeros.
    static const QRegularExpression name(
        QStringLiteral("^daygild-[0-9a-f]{%1}(?:(\\.lock)|(\\.save)|"
                       "-([1-9][0-9]{0,17})-[1-9][0-9]{0,9}\\.request)$")
            .arg(HASH_DIGITS));
    const QRegularExpressionMatch match = name.match(file_name);
    if (match.hasCaptured(1)) {
        return {RuntimeFile::Kind::instance_lock};
    }
    if (match.hasCaptured(2)) {
        return {RuntimeFile::Kind::save_lock};
    }
    // A name that does not match captures nothing, so the conversion fails and the kind is other.
    // The pattern's eighteen digits at most always fit 64 bits.
    bool in_range = false;
    const std::int64_t asker = match.captured(3).toLongLong(&in_range);
    return in_range ? RuntimeFile{RuntimeFile::Kind::request, asker} : RuntimeFile{};
}
