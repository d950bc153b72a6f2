// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// The salary and workdays texts on any bytes: a text that parses gives a finite double that is
// the one C's strtod finds for the same digits, its shortest form parses back to the very same
// double, and the salary text is the workdays text with its commas taken out.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/number_text.h"
#include "engine/trim.h"
#include "fuzz_check.h"

namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_ascii_digit(text[at])) {
        ++at;
    }
    return at;
}

// [+-] digits [. digits] [(e|E) [+-] digits], with at least one digit before the exponent.
bool matches_grammar(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integer_end = skip_digits(text, at);
    std::size_t digits = integer_end - at;
    at = integer_end;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction_end = skip_digits(text, at + 1);
        digits += fraction_end - at - 1;
        at = fraction_end;
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponent_end = skip_digits(text, at);
        if (exponent_end == at) {
            return false;
        }
        at = exponent_end;
    }
    return at == text.size();
}

bool same_double(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string shortest_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void check_workdays_text(std::string_view text) {
    const auto value = parse_workdays_text(text);
    const std::string_view trimmed = trim(text);
    if (!matches_grammar(trimmed)) {
        FUZZ_CHECK(!value);
        return;
    }
    // The fuzzer never sets a locale, so strtod reads "." as the decimal point, and glibc rounds
    // correctly, to nearest and ties to even, down into the subnormal range.
    const std::string digits(trimmed);
    const double reference = std::strtod(digits.c_str(), nullptr);
    if (std::isinf(reference)) {
        FUZZ_CHECK(!value);
        return;
    }
    FUZZ_CHECK(value);
    FUZZ_CHECK(std::isfinite(*value));
    FUZZ_CHECK(same_double(*value, reference));

    const auto again = parse_workdays_text(shortest_text(*value));
    FUZZ_CHECK(again);
    FUZZ_CHECK(same_double(*again, *value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check_workdays_text(text);

    std::string without_commas(text);
    std::erase(without_commas, ',');
    const auto salary = parse_salary_text(text);
    const auto workdays = parse_workdays_text(without_commas);
    FUZZ_CHECK(salary.has_value() == workdays.has_value());
    FUZZ_CHECK(!salary || same_double(*salary, *workdays));
    return 0;
}
