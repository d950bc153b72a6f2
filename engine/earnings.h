// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

#include "engine/clock.h"
#include "engine/rest_days.h"

inline constexpr std::string_view PHASE_NOT_STARTED = "未开始";
inline constexpr std::string_view PHASE_EARNING = "正在进账";
inline constexpr std::string_view PHASE_DONE = "今日已完成";
// A shift that starts on a rest day earns nothing and measures no progress.
inline constexpr std::string_view PHASE_REST_DAY = "今日休息";

struct Earnings {
    double earned = 0.0;
    double daily_salary = 0.0;
    double progress = 0.0;  // elapsed share of the shift window, clamped to [0, 1]
    std::string_view phase = PHASE_NOT_STARTED;
};

// The phase of the day at an elapsed share in [0, 1]: nothing elapsed has not started, all of it
// is done.
std::string_view phase_of(double progress);

// The caller guarantees workdays > 0 and monthly_salary >= 0. A shift belongs to the day it
// starts on, so a night shift from Friday 22:00 is Friday's, whatever `rest_days` says of
// Saturday.
Earnings calculate_earnings(Moment now, double monthly_salary, double workdays,
                            ClockTime start_clock, ClockTime end_clock,
                            const RestDays &rest_days = {});
