// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// A naive local wall-clock moment: built from the local calendar fields, never shifted by time
// zone or daylight saving, so a 09:00-18:00 shift always lasts nine hours.
using Moment = std::chrono::local_time<std::chrono::microseconds>;

struct ClockTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    friend bool operator==(const ClockTime &, const ClockTime &) = default;
};

// "H:MM"-style shift clock: one or two ASCII digits each side of ":", after trimming.
std::optional<ClockTime> parse_clock(std::string_view value);

// The ISO number of the weekday of the moment's date: Monday 1 … Sunday 7.
int iso_weekday(Moment moment);

// The moment at the given calendar date and local time of day (for tests and tools).
Moment make_moment(int year, unsigned month, unsigned day, int hour, int minute, int second = 0,
                   int microsecond = 0);
