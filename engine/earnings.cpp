// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/earnings.h"

#include <algorithm>

namespace {

std::chrono::minutes since_midnight(ClockTime clock) {
    return std::chrono::hours{clock.hour} + std::chrono::minutes{clock.minute};
}

double seconds_between(Moment from, Moment to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

std::string_view phase_of(double progress) {
    if (progress <= 0.0) {
        return PHASE_NOT_STARTED;
    }
    return progress >= 1.0 ? PHASE_DONE : PHASE_EARNING;
}

Earnings calculate_earnings(Moment now, double monthly_salary, double workdays,
                            ClockTime start_clock, ClockTime end_clock, const RestDays &rest_days) {
    const double daily_salary = monthly_salary / workdays;
    const auto today = std::chrono::floor<std::chrono::days>(now);
    Moment start_at = today + since_midnight(start_clock);
    Moment end_at = today + since_midnight(end_clock);
    if (end_at <= start_at) {
        end_at += std::chrono::days{1};
        // The end clock has zero seconds, so the instant of the end already belongs to the
        // coming shift; only a moment strictly before it still belongs to yesterday's.
        if (now - today < since_midnight(end_clock)) {
            start_at -= std::chrono::days{1};
            end_at -= std::chrono::days{1};
        }
    }
    if (rest_days.has(iso_weekday(start_at))) {
        return Earnings{0.0, daily_salary, 0.0, PHASE_REST_DAY};
    }
    const double elapsed = seconds_between(start_at, now) / seconds_between(start_at, end_at);
    const double progress = std::min(std::max(elapsed, 0.0), 1.0);
    return Earnings{daily_salary * progress, daily_salary, progress, phase_of(progress)};
}
