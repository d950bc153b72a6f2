// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/settings_merge.h"

// Compares and merges settings row by row: the merge functions walk the table with
// for_each_setting, and the row's index ties a setting to its slot in FileEdits and EditTimes.
// This copy's changes show in the shown forms, the file's in the stored values.
bool FileEdits::empty() const {
    for (const std::optional<SettingValue> &value : values) {
        if (value) {
            return false;
        }
    }
    return true;
}

void EditTimes::mark(const SavedSettings &before, const SavedSettings &after, Time now) {
    for_each_setting([&](const auto &setting, std::size_t index) {
        if (before.*setting.shown != after.*setting.shown) {
            times[index] = now;
        }
    });
}

FileEdits edits_to_take(const std::optional<SettingsRecord> &base, const SettingsRecord &file,
                        EditTimes::Time file_changed, const SavedSettings &synced,
                        const SavedSettings &live, const EditTimes &edited) {
    FileEdits edits;
    for_each_setting([&](const auto &setting, std::size_t index) {
        const bool moved_here = live.*setting.shown != synced.*setting.shown;
        // Without a base, each member of the file counts as changed there.
        const bool moved_there =
            !base || !same_value((*base).*setting.stored, file.*setting.stored);
        // A key typed at 10:03 gives way to a file changed at 10:05, one typed at 10:07 stays.
        // Equal times keep this copy's value.
        if (moved_there && (!moved_here || file_changed > edited.times[index])) {
            edits.values[index] = file.*setting.stored;
        }
    });
    return edits;
}

SavedSettings synced_after_taking(const SavedSettings &synced, const SavedSettings &before,
                                  const SavedSettings &after) {
    SavedSettings result = synced;
    for_each_setting([&](const auto &setting, std::size_t) {
        if (before.*setting.shown != after.*setting.shown) {
            // Only what the taking moved is copied, so an unsaved edit still differs from
            // `synced`.
            result.*setting.shown = after.*setting.shown;
        }
    });
    return result;
}

SettingsRecord record_of(const SavedSettings &settings) {
    SettingsRecord record;
    for_each_setting([&](const auto &setting, std::size_t) {
        record.*setting.stored = stored_form(settings.*setting.shown);
    });
    return record;
}
