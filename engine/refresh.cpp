// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/refresh.h"

#include <cmath>

#include "engine/earnings.h"
#include "engine/money_text.h"
#include "engine/number_text.h"

namespace {

constexpr std::string_view STATUS_SEPARATOR = " · ";

// Both numbers are finite, but their quotient can still overflow (1e308 over 0.5): the figures
// would read "¥inf" and "¥nan", so such settings count as invalid like a negative salary.
bool settings_invalid(double monthly_salary, double workdays) {
    // The workdays test precedes the division, so it never divides by zero. A salary of "-0"
    // passes, since -0.0 < 0.0 is false.
    return monthly_salary < 0.0 || workdays <= 0.0 || !std::isfinite(monthly_salary / workdays);
}

RefreshView error_view() {
    return RefreshView{std::string(ERROR_AMOUNT_TEXT), std::string(ERROR_AMOUNT_TEXT),
                       std::string(ERROR_STATUS_TEXT), std::string(ERROR_MESSAGE_TEXT), 0.0};
}

std::string status_text(const Earnings &earnings) {
    std::string text(earnings.phase);
    // No share of a day off is measured, so none is shown.
    if (earnings.phase == PHASE_REST_DAY) {
        return text;
    }
    text += STATUS_SEPARATOR;
    text += percent_text(earnings.progress);
    return text;
}

}  // namespace

RefreshView compute_refresh(const FieldTexts &fields, Moment now) {
    const auto monthly_salary = parse_salary_text(fields.salary);
    const auto workdays = parse_workdays_text(fields.workdays);
    if (!monthly_salary || !workdays || settings_invalid(*monthly_salary, *workdays)) {
        return error_view();
    }
    const auto start_clock = parse_clock(fields.start);
    const auto end_clock = parse_clock(fields.end);
    if (!start_clock || !end_clock) {
        return error_view();
    }
    const Earnings earnings = calculate_earnings(now, *monthly_salary, *workdays, *start_clock,
                                                 *end_clock, fields.rest_days);
    return RefreshView{amount_text(earnings.earned), amount_text(earnings.daily_salary),
                       status_text(earnings), std::string(), earnings.progress};
}
