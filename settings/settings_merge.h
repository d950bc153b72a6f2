// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "settings/setting_table.h"
#include "settings/settings_record.h"

// Values of the settings file that a running copy takes over: members that changed in the file
// behind its back (another copy, a hand edit), by the row of SETTINGS.
struct FileEdits {
    std::array<std::optional<SettingValue>, SETTING_COUNT> values;

    // The value taken for the setting read into `stored`, if any.
    const std::optional<SettingValue> &operator[](SettingValue SettingsRecord::*stored) const {
        return values[setting_index(stored)];
    }
    bool empty() const;
};

// When this copy itself last changed each member, by the row of SETTINGS: a key typed, a drag
// ended, the pin.
struct EditTimes {
    using Time = std::chrono::system_clock::time_point;
    std::array<Time, SETTING_COUNT> times{};

    // Marks what differs between `before` and `after` as changed at `now`.
    void mark(const SavedSettings &before, const SavedSettings &after, Time now);
};

// Merges member by member. `base` is what the file held when this copy last read or wrote it
// (nothing when it knew no usable file), `synced` what this copy showed then, `live` what it shows
// now. A member is taken from `file` when the file changed it since `base` and this copy's own
// value has not moved since `synced`. Where both changed, the later change wins: the file's
// change is as old as the file (`file_changed`, its modification time), this copy's as in
// `edited`. So a hand edit made after a key press replaces that key's value, while a key pressed
// after the file changed stays, and the next save writes it. The window's place and on-top state
// count as this copy's only when the window itself moved or was pinned, so a hand-edited "x" is
// not undone by the save of a window that was never dragged.
FileEdits edits_to_take(const std::optional<SettingsRecord> &base, const SettingsRecord &file,
                        EditTimes::Time file_changed, const SavedSettings &synced,
                        const SavedSettings &live, const EditTimes &edited);

// What this copy showed when the file last agreed with it, after it took `taken` from the file
// and went from `before` to `after`: what the taking moved counts as the file's, while a change
// of the user's own that is not written yet still counts as this copy's.
SavedSettings synced_after_taking(const SavedSettings &synced, const SavedSettings &before,
                                  const SavedSettings &after);

// The record that the file written from `settings` reads back as.
SettingsRecord record_of(const SavedSettings &settings);
