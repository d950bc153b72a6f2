// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/rest_days.h"
#include "settings/setting_value.h"

// The settings as loaded at start, each known key a member with its default (see SETTINGS for
// its key); any other key the file held is kept as it was, never read, and dropped by the next
// save.
struct SettingsRecord {
    SettingValue monthly_salary = std::string("10000");
    SettingValue workdays = std::string("21.75");
    SettingValue start_time = std::string("09:00");
    SettingValue end_time = std::string("18:00");
    SettingValue x = nullptr;
    SettingValue y = nullptr;
    SettingValue topmost = true;
    // No member reads as no rest days, as an empty array does.
    SettingValue rest_days = JsonComposite{"[]", true};
    std::vector<std::pair<std::string, SettingValue>> other_keys;
};

inline const SettingsRecord DEFAULTS{};

// What a save writes, taken from the live fields and the window at the moment of the save.
struct SavedSettings {
    std::string monthly_salary;
    std::string workdays;
    std::string start_time;
    std::string end_time;
    int x = 0;
    int y = 0;
    bool topmost = true;
    RestDays rest_days{};
    friend bool operator==(const SavedSettings &, const SavedSettings &) = default;
};
