// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/earnings.h"
#include "engine/refresh.h"

// Shape checks for what one refresh shows, shared by the tests and the fuzz targets. They read
// the texts on their own terms instead of re-running the engine's formatting.
namespace view_checks {

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Digit groups separated by ",": the first of one to three digits, every later one of three,
// and no leading zero unless the whole number is 0.
inline bool is_grouped_integer(std::string_view integer) {
    for (bool first = true;; first = false) {
        const std::size_t comma = integer.find(',');
        const std::string_view group = integer.substr(0, comma);
        const bool size_right = first ? !group.empty() && group.size() <= 3 : group.size() == 3;
        if (!size_right || !std::all_of(group.begin(), group.end(), is_digit)) {
            return false;
        }
        if (first && group.size() > 1 && group.front() == '0') {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        integer.remove_prefix(comma + 1);
    }
}

// "¥" + grouped integer digits + "." + exactly two digits.
inline bool is_amount_text(std::string_view text) {
    constexpr std::string_view YEN_SIGN = "¥";
    if (!text.starts_with(YEN_SIGN)) {
        return false;
    }
    text.remove_prefix(YEN_SIGN.size());
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && text.size() - point == 3 &&
           is_digit(text[point + 1]) && is_digit(text[point + 2]) &&
           is_grouped_integer(text.substr(0, point));
}

// "0.0%" to "100.0%": a whole number without leading zero, a point, one digit and "%".
inline bool is_percent_text(std::string_view text) {
    if (text.size() < 4 || text.size() > 6 || !text.ends_with('%') ||
        text[text.size() - 3] != '.' || !is_digit(text[text.size() - 2])) {
        return false;
    }
    const std::string_view integer = text.substr(0, text.size() - 3);
    if (!std::all_of(integer.begin(), integer.end(), is_digit) ||
        (integer.size() > 1 && integer.front() == '0')) {
        return false;
    }
    return integer.size() < 3 || text == "100.0%";
}

// The full normal set: both amounts proper figures, the phase that belongs to the progress
// with a percent after " · ", no error text, progress within [0, 1].
inline bool is_normal_view(const RefreshView &view) {
    if (!(view.progress >= 0.0 && view.progress <= 1.0) || !view.error_text.empty() ||
        !is_amount_text(view.amount_text) || !is_amount_text(view.daily_text)) {
        return false;
    }
    const std::string prefix = std::string(phase_of(view.progress)) + " · ";
    return view.status_text.starts_with(prefix) &&
           is_percent_text(std::string_view(view.status_text).substr(prefix.size()));
}

// A rest day: nothing earned, the phase alone, the daily salary a proper figure, no progress.
inline bool is_rest_day_view(const RefreshView &view) {
    return view.amount_text == "¥0.00" && is_amount_text(view.daily_text) &&
           view.status_text == PHASE_REST_DAY && view.error_text.empty() && view.progress == 0.0;
}

// Exactly the full error set.
inline bool is_error_view(const RefreshView &view) {
    return view.amount_text == ERROR_AMOUNT_TEXT && view.daily_text == ERROR_AMOUNT_TEXT &&
           view.status_text == ERROR_STATUS_TEXT && view.error_text == ERROR_MESSAGE_TEXT &&
           view.progress == 0.0 && !std::signbit(view.progress);
}

}  // namespace view_checks
