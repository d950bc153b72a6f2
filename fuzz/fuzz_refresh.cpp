// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// compute_refresh on any four field texts and moments. The input is the salary, workdays,
// start and end texts and a moment, separated by NUL bytes; the moment is a count of
// microseconds from 2026-01-01 00:00, kept within two centuries either way.
//
// Every result is either the full normal set or exactly the full error set; the error set
// comes exactly when a field does not parse or the settings are invalid; the daily salary is
// the salary over the workdays; the amount never exceeds it; and at the shift's own clock
// instants on that date the phase is the one the clock rules give.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/money_text.h"
#include "engine/number_text.h"
#include "engine/refresh.h"
#include "fuzz_check.h"
#include "view_checks.h"

namespace {

using namespace std::chrono;

constexpr std::int64_t LARGEST_OFFSET_US = std::int64_t{200} * 366 * 24 * 3600 * 1000000;

std::vector<std::string_view> split_at_nul(std::string_view input, std::size_t parts) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < parts) {
        const std::size_t nul = input.find('\0');
        fields.push_back(input.substr(0, nul));
        input = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    }
    fields.push_back(input);
    return fields;
}

Moment moment_from(std::string_view text) {
    std::int64_t offset = 0;
    std::from_chars(text.data(), text.data() + text.size(), offset);
    offset = std::clamp(offset, -LARGEST_OFFSET_US, LARGEST_OFFSET_US);
    return make_moment(2026, 1, 1, 0, 0) + microseconds{offset};
}

double figure(std::string_view amount) {
    amount.remove_prefix(std::string_view("¥").size());
    const auto value = parse_salary_text(amount);  // drops the group commas
    FUZZ_CHECK(value);
    return *value;
}

minutes since_midnight(ClockTime clock) {
    return hours{clock.hour} + minutes{clock.minute};
}

RefreshView checked_refresh(const FieldTexts &fields, Moment now, bool invalid) {
    const RefreshView view = compute_refresh(fields, now);
    FUZZ_CHECK(view_checks::is_error_view(view) == invalid);
    FUZZ_CHECK(view_checks::is_normal_view(view) == !invalid);
    return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto parts = split_at_nul({reinterpret_cast<const char *>(data), size}, 5);
    const FieldTexts fields{parts[0], parts[1], parts[2], parts[3]};
    const Moment now = moment_from(parts[4]);

    const auto salary = parse_salary_text(fields.salary);
    const auto workdays = parse_workdays_text(fields.workdays);
    const auto start = parse_clock(fields.start);
    const auto end = parse_clock(fields.end);
    const bool invalid = !salary || !workdays || !start || !end || *salary < 0.0 ||
                         *workdays <= 0.0 || !std::isfinite(*salary / *workdays);

    const RefreshView view = checked_refresh(fields, now, invalid);
    if (invalid) {
        return 0;
    }
    FUZZ_CHECK(view.daily_text == amount_text(*salary / *workdays));
    FUZZ_CHECK(figure(view.amount_text) <= figure(view.daily_text));

    const Moment today = floor<days>(now);
    const Moment start_at = today + since_midnight(*start);
    const Moment end_at = today + since_midnight(*end);
    const RefreshView at_start = checked_refresh(fields, start_at, false);
    FUZZ_CHECK(at_start.progress == 0.0);

    // A shift within one day is done at its end; one that runs past midnight (or lasts a whole
    // day) has then already moved on to the coming shift.
    const RefreshView at_end = checked_refresh(fields, end_at, false);
    FUZZ_CHECK(at_end.progress == (end_at > start_at ? 1.0 : 0.0));

    const RefreshView just_before_end = checked_refresh(fields, end_at - microseconds{1}, false);
    FUZZ_CHECK(just_before_end.progress > 0.0 && just_before_end.progress < 1.0);
    return 0;
}
