// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/in_place_write.h"

#include <QFile>
#include <optional>

#include "settings/config_loader.h"
#include "settings/native_file.h"

SaveResult rewrite_in_place(const QString &path, std::string_view text) {
    // No truncation on opening: until the new text is written, the old one stays.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        return SaveResult::failed(path, file_error_text(file));
    }
    // A file that cannot be read or is too large for the loader would be skipped at the next
    // start anyway: nothing worth putting back.
    std::optional<QByteArray> old_text = file.read(MAX_SETTINGS_FILE_BYTES + 1);
    if (file.error() != QFileDevice::NoError || old_text->size() > MAX_SETTINGS_FILE_BYTES) {
        old_text.reset();
    }
    QString reason;
    const auto put = [&file, &reason](const char *bytes, qint64 size) {
        // Over the old bytes first and only then cut to length: a text no longer than the old
        // one needs no new space on the disk.
        if (file.seek(0) && file.write(bytes, size) == size && file.resize(size)) {
            if (sync_to_disk(file.handle())) {
                return true;
            }
            reason = last_error_text();
            return false;
        }
        reason = file_error_text(file);
        return false;
    };
    if (put(text.data(), static_cast<qint64>(text.size()))) {
        return SaveResult::done();
    }
    const SaveResult failure = SaveResult::failed(path, reason);
    if (old_text) {
        put(old_text->constData(), old_text->size());
    }
    return failure;
}
