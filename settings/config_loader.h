#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/locations.h"
#include "settings/settings_record.h"

// The settings record from the first of CONFIG_FILE and the two legacy files that holds a JSON
// object, or the defaults. Every failure moves on silently; nothing is ever written.
SettingsRecord load_config(const SettingsLocations &locations);

// What a start found: the record as load_config gives it, and the bytes of CONFIG_FILE when
// they were read but are no JSON object, which the first save would otherwise destroy. Nothing
// when CONFIG_FILE is usable, missing or could not be read.
struct LoadedConfig {
    SettingsRecord record;
    std::optional<std::string> unusable_file;
};
LoadedConfig load_config_and_unusable_file(const SettingsLocations &locations);

// The record that a file's bytes give, or nothing when they are not a JSON object by the
// reader's rules: UTF-8 without byte-order mark, NaN / Infinity / -Infinity allowed, no number
// beyond the double range, the later of two equal keys wins, nesting limited to MAX_NESTING.
// A surrogate escape that is not half of a pair gives U+FFFD, so every text is UTF-8.
std::optional<SettingsRecord> parse_settings_text(std::string_view bytes);

inline constexpr int MAX_NESTING = 512;

// Larger files are no settings file of ours; they are skipped without being read whole.
inline constexpr qint64 MAX_SETTINGS_FILE_BYTES = 16 * 1024 * 1024;
