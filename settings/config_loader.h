// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/file_facts.h"
#include "settings/locations.h"
#include "settings/settings_record.h"

// The settings record from the first of CONFIG_FILE and the two legacy files that holds a JSON
// object, or the defaults; and whether CONFIG_FILE itself gave it rather than a legacy file or the
// defaults, as a running copy compares the file with that record when it saves. Every failure
// moves on silently; nothing is ever written. Nothing is read when the locations cannot be reached
// (see SettingsLocations::unreachable).
struct LoadedConfig {
    SettingsRecord record;
    bool from_config_file = false;
};
LoadedConfig load_config(const SettingsLocations &locations);

// A settings file as a reader finds it. Only a regular file (or a link to one) is opened: a named
// pipe would keep the reader waiting for a writer that never comes, and a device can be read
// without end. A file larger than MAX_SETTINGS_FILE_BYTES or holding no JSON object is unusable;
// one that cannot be opened or read says why. A save compares what it found before and after it
// wrote (same_as) to learn whether the file changed meanwhile.
struct FoundFile {
    enum class Kind { missing, not_regular, unreadable, unusable, usable };
    Kind kind = Kind::missing;
    SettingsRecord record;  // the file's own when usable, else the defaults
    QString reason;         // why it is unreadable
    QByteArray bytes;       // what was read, up to MAX_SETTINGS_FILE_BYTES
    FileFacts facts;        // of the file opened

    bool same_as(const FoundFile &other) const {
        return kind == other.kind && facts.same_file(other.facts) && bytes == other.bytes;
    }
};
FoundFile find_settings_file(const QString &path);

// The record that a file's bytes give, or nothing when they are not a JSON object by the
// reader's rules: UTF-8 without byte-order mark, NaN / Infinity / -Infinity allowed, no number
// beyond the double range, the later of two equal keys wins, nesting limited to MAX_NESTING.
// A surrogate escape that is not half of a pair gives U+FFFD, so every text is UTF-8.
std::optional<SettingsRecord> parse_settings_text(std::string_view bytes);

inline constexpr int MAX_NESTING = 512;

// Larger files are no settings file of ours; they are skipped without being read whole.
inline constexpr qint64 MAX_SETTINGS_FILE_BYTES = 16 * 1024 * 1024;
