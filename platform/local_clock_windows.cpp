// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/local_clock.h"

std::tm local_calendar(std::time_t seconds) {
    // The C runtime keeps the zone it read first; _tzset asks the system again, so a change of
    // the system zone while the widget runs shows at the next refresh.
    _tzset();
    std::tm fields{};
    localtime_s(&fields, &seconds);
    return fields;
}
