// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "settings/settings_record.h"

// One setting: its key in the file, the record's member that holds what was read (its default
// beside it), and what a save writes, whose type says how it is written (a JSON string, a whole
// number, true or false, an array of rest days, left out while it holds none). Every setting
// merges alike (see edits_to_take).
template <class Shown>
struct Setting {
    std::string_view key;
    SettingValue SettingsRecord::*stored;
    Shown SavedSettings::*shown;
};

// The settings, each declared once, in the order of the file. The loader, the writer, the merge
// and the window walk this table; a new setting is a row here and its members in SettingsRecord
// and SavedSettings.
inline constexpr std::tuple SETTINGS{
    Setting<std::string>{"monthly_salary", &SettingsRecord::monthly_salary,
                         &SavedSettings::monthly_salary},
    Setting<std::string>{"workdays", &SettingsRecord::workdays, &SavedSettings::workdays},
    Setting<std::string>{"start_time", &SettingsRecord::start_time, &SavedSettings::start_time},
    Setting<std::string>{"end_time", &SettingsRecord::end_time, &SavedSettings::end_time},
    Setting<int>{"x", &SettingsRecord::x, &SavedSettings::x},
    Setting<int>{"y", &SettingsRecord::y, &SavedSettings::y},
    Setting<bool>{"topmost", &SettingsRecord::topmost, &SavedSettings::topmost},
    Setting<RestDays>{"rest_days", &SettingsRecord::rest_days, &SavedSettings::rest_days},
};

inline constexpr std::size_t SETTING_COUNT = std::tuple_size_v<decltype(SETTINGS)>;

// Calls `each(setting, index)` for every row, in the order of the file.
template <class Each>
constexpr void for_each_setting(Each &&each) {
    [&]<std::size_t... index>(std::index_sequence<index...>) {
        (each(std::get<index>(SETTINGS), index), ...);
    }
    (std::make_index_sequence<SETTING_COUNT>());
}

// The index of the row that reads into `stored`.
constexpr std::size_t setting_index(SettingValue SettingsRecord::*stored) {
    std::size_t found = SETTING_COUNT;
    for_each_setting([&](const auto &setting, std::size_t index) {
        if (setting.stored == stored) {
            found = index;
        }
    });
    return found;
}

// What the file written from a shown value reads back as.
inline SettingValue stored_form(const std::string &shown) {
    return shown;
}
inline SettingValue stored_form(int shown) {
    return std::int64_t{shown};
}
inline SettingValue stored_form(bool shown) {
    return shown;
}
// No rest days are written as no member at all, which reads as the default.
inline SettingValue stored_form(const RestDays &shown) {
    if (shown.empty()) {
        return DEFAULTS.rest_days;
    }
    JsonComposite array{"[", false};
    shown.for_each([&](int day) {
        if (!array.whole_numbers.empty()) {
            array.json += ',';
        }
        array.json += std::to_string(day);
        array.whole_numbers.push_back(day);
    });
    array.json += ']';
    return array;
}
