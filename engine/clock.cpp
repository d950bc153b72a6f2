// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/clock.h"

#include "engine/trim.h"

namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// One or two ASCII digits whose value is at most `largest`.
std::optional<int> parse_clock_field(std::string_view digits, int largest) {
    // The length limit also rejects "009", whose value would be in range, and keeps the sum below
    // at 99 or less.
    if (digits.empty() || digits.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > largest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ClockTime> parse_clock(std::string_view value) {
    const std::string_view text = trim(value);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto hour = parse_clock_field(text.substr(0, colon), 23);
    // Only the first colon splits the text: "9:30:15" leaves "30:15" for the minute, which is too
    // long and fails.
    const auto minute = parse_clock_field(text.substr(colon + 1), 59);
    if (!hour || !minute) {
        return std::nullopt;
    }
    return ClockTime{*hour, *minute};
}

Moment make_moment(int year, unsigned month, unsigned day, int hour, int minute, int second,
                   int microsecond) {
    using namespace std::chrono;
    const local_days date{std::chrono::year{year} / std::chrono::month{month} /
                          std::chrono::day{day}};
    // The time of day is not range-checked: the parts are simply added, so hour 24 gives midnight
    // of the next day.
    return date + hours{hour} + minutes{minute} + seconds{second} + microseconds{microsecond};
}

int iso_weekday(Moment moment) {
    // Floor rounds down to the start of the day even before 1970, where a truncating cast would
    // move 23:00 to the following day.
    const std::chrono::weekday weekday{std::chrono::floor<std::chrono::days>(moment)};
    return static_cast<int>(weekday.iso_encoding());
}
