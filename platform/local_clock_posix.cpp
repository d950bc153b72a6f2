// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/local_clock.h"

std::tm local_calendar(std::time_t seconds) {
    // localtime_r reads the zone once; tzset reads it again when /etc/localtime now names
    // another zone file (one stat when it does not), so a change of the system zone while the
    // widget runs shows at the next refresh.
    tzset();
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}
