// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string_view>

// Plain decimal number: optional sign, digits with at most one point (at least one digit),
// optional exponent. Rounded to the nearest double; a value too small for a double becomes 0.
// Infinity, not-a-number, values beyond the double range, white space, grouping characters and
// non-ASCII digits are rejected.
std::optional<double> parse_number(std::string_view text);

// The salary field: every "," is removed, then the text is trimmed and parsed.
std::optional<double> parse_salary_text(std::string_view text);

// The workdays field: trimmed and parsed; commas are not removed here.
std::optional<double> parse_workdays_text(std::string_view text);
