// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// parse_clock on any bytes: a clock that parses is in range, came from the "H:MM" grammar and
// parses back from its own formatted forms; white space around the text changes nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/trim.h"
#include "fuzz_check.h"

namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

bool one_or_two_digits(std::string_view digits) {
    return !digits.empty() && digits.size() <= 2 &&
           std::all_of(digits.begin(), digits.end(), is_ascii_digit);
}

std::string formatted(const char *format, ClockTime clock) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, clock.hour, clock.minute);
    return buffer.data();
}

// ASCII space, tab, no-break space, ideographic space, line separator.
constexpr std::array<std::string_view, 5> PADDINGS = {" ", "\t", "\u00A0", "\u3000", "\u2028"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string_view trimmed = trim(text);
    FUZZ_CHECK(trim(trimmed) == trimmed);
    FUZZ_CHECK(trimmed.data() >= text.data() &&
               trimmed.data() + trimmed.size() <= text.data() + text.size());

    const auto clock = parse_clock(text);
    for (const std::string_view padding : PADDINGS) {
        const std::string padded = std::string(padding) + std::string(text) + std::string(padding);
        FUZZ_CHECK(parse_clock(padded) == clock);
    }
    if (!clock) {
        return 0;
    }
    FUZZ_CHECK(clock->hour >= 0 && clock->hour <= 23);
    FUZZ_CHECK(clock->minute >= 0 && clock->minute <= 59);

    const std::size_t colon = trimmed.find(':');
    FUZZ_CHECK(colon != std::string_view::npos);
    FUZZ_CHECK(one_or_two_digits(trimmed.substr(0, colon)));
    FUZZ_CHECK(one_or_two_digits(trimmed.substr(colon + 1)));

    for (const char *format : {"%d:%02d", "%02d:%02d", "%d:%d"}) {
        FUZZ_CHECK(parse_clock(formatted(format, *clock)) == clock);
    }
    return 0;
}
