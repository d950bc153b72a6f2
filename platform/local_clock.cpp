// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/local_clock.h"

#include <chrono>

// Seconds and microseconds come from one clock reading, so they cannot disagree at the turn of a
// second.
Moment local_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // floor rounds down even before 1970, so the fraction is never negative: -0.25 s gives -1 s
    // and 750000 microseconds.
    const auto whole_seconds = floor<seconds>(now);
    const auto fraction = duration_cast<microseconds>(now - whole_seconds);
    const std::tm fields = local_calendar(system_clock::to_time_t(whole_seconds));
    return make_moment(fields.tm_year + 1900, static_cast<unsigned>(fields.tm_mon + 1),
                       static_cast<unsigned>(fields.tm_mday), fields.tm_hour, fields.tm_min,
                       fields.tm_sec, static_cast<int>(fraction.count()));
}
