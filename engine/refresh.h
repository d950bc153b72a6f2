// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/rest_days.h"

inline constexpr std::string_view ERROR_AMOUNT_TEXT = "¥--";
inline constexpr std::string_view ERROR_STATUS_TEXT = "请检查设置";
inline constexpr std::string_view ERROR_MESSAGE_TEXT = "请输入有效金额、工作日和 HH:MM 时间";

// The settings a refresh reads: the four field texts, and the rest days, which are picked rather
// than typed and so are never invalid.
struct FieldTexts {
    std::string_view salary;
    std::string_view workdays;
    std::string_view start;
    std::string_view end;
    RestDays rest_days{};
};

// Everything one refresh shows: either the full normal set, a rest day's among them, or the full
// error set.
struct RefreshView {
    std::string amount_text;
    std::string daily_text;
    std::string status_text;
    std::string error_text;
    // Between 0 and 1; 0 in the error set.
    double progress = 0.0;
    friend bool operator==(const RefreshView &, const RefreshView &) = default;
};

RefreshView compute_refresh(const FieldTexts &fields, Moment now);
