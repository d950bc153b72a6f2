// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/setting_value.h"

// The settings as loaded at start. The seven known keys are named members; any other key the
// file held is kept as it was, never read, and dropped by the next save.
struct SettingsRecord {
    SettingValue monthly_salary = std::string("10000");
    SettingValue workdays = std::string("21.75");
    SettingValue start_time = std::string("09:00");
    SettingValue end_time = std::string("18:00");
    SettingValue x = nullptr;
    SettingValue y = nullptr;
    SettingValue topmost = true;
    std::vector<std::pair<std::string, SettingValue>> other_keys;

    // The seven members under their keys, in the order of the file.
    std::array<std::pair<std::string_view, SettingValue *>, 7> known_members() {
        return {{{"monthly_salary", &monthly_salary},
                 {"workdays", &workdays},
                 {"start_time", &start_time},
                 {"end_time", &end_time},
                 {"x", &x},
                 {"y", &y},
                 {"topmost", &topmost}}};
    }
};

inline const SettingsRecord DEFAULTS{};
