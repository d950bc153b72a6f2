// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

#include "platform/runtime_folder.h"

// The names of a settings folder's files in the user's runtime folder.

// What they begin with: a hash of the folder's key (see folder_key), the same however the path
// was written, and short whatever its length.
QString runtime_name(const QString &settings_folder);

// The file that the copies of the program lock while one of them saves into the settings folder
// (see SaveLock): one per folder and user, which no other program locks. Empty without a runtime
// folder.
QString save_lock_file(const QString &settings_folder,
                       const RuntimeFolder &runtime = runtime_folder());

// The file that the running widget of a settings folder locks (see SingleInstance). Empty without
// a runtime folder.
QString instance_lock_file(const QString &settings_folder,
                           const RuntimeFolder &runtime = runtime_folder());

// What follows the runtime name in the name of a request that a later start leaves for the
// running widget (see SingleInstance): the asking process and its count of requests.
QString request_suffix(std::int64_t asker, int number);

// What a file in the runtime folder is to the program, by its name alone.
struct RuntimeFile {
    enum class Kind { instance_lock, save_lock, request, other };
    Kind kind = Kind::other;
    // The process that left a request; 0 for the other kinds.
    std::int64_t asker = 0;
};
RuntimeFile runtime_file(const QString &file_name);
