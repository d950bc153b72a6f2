// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/rest_days.h"

// An array or object read from a settings file. Only its emptiness, its JSON text and the whole
// numbers standing in it are ever used: the text is shown in a field (where it fails validation),
// emptiness decides `topmost` and the whole numbers name the rest days.
struct JsonComposite {
    std::string json;
    bool empty = true;
    // The elements of an array that are whole numbers, in their order; none in an object, and
    // none from the arrays nested in it.
    std::vector<std::int64_t> whole_numbers{};
    friend bool operator==(const JsonComposite &, const JsonComposite &) = default;
};

// One value of the settings record. Whole numbers (written without fraction or exponent) are
// kept apart from fractional ones because only whole numbers count as a window position.
using SettingValue =
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonComposite>;

// The text a settings field starts with: texts as stored, whole numbers in plain decimal,
// fractional numbers in their shortest round-trip form ("21.75", "12000.0", "1e+16", "1e-05").
// Anything else gets a text that fails the field's validation, so the error state shows.
std::string text_form(const SettingValue &value);

// The same JSON value: kind and value, a NaN equal to itself.
bool same_value(const SettingValue &a, const SettingValue &b);

// Loose truth: everything counts as on except false, null, zero, "" and an empty array/object.
bool counts_as_on(const SettingValue &value);

// The rest days an array names by their ISO numbers; every other element, and any value that is
// no array, names none. So a hand edit that misspells one day loses only that day.
RestDays rest_days_form(const SettingValue &value);

// The value as a window coordinate, when it is a whole number.
std::optional<std::int64_t> whole_number(const SettingValue &value);
