// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine/trim.h"

namespace {

// Exponents are saturated here: far beyond any text length, so adding a digit position to a
// saturated exponent still gives the right side of 1 without overflowing.
constexpr std::int64_t EXPONENT_LIMIT = std::int64_t{1} << 48;

// A text that matched the number grammar, split into its parts.
struct DecimalParts {
    bool negative = false;
    std::string_view integer_digits;
    std::string_view fraction_digits;
    std::int64_t exponent = 0;
};

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view take_digits(std::string_view &text) {
    const auto end = std::find_if_not(text.begin(), text.end(), is_ascii_digit);
    const auto count = static_cast<std::size_t>(end - text.begin());
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// Consumes an optional "+" or "-"; true for "-".
bool take_sign(std::string_view &text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

std::int64_t saturated_value(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = std::min(value * 10 + (c - '0'), EXPONENT_LIMIT);
    }
    return value;
}

// The exponent part, "e" or "E", optional sign and digits, must fill the rest of the text.
std::optional<std::int64_t> parse_exponent(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (text.front() != 'e' && text.front() != 'E') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const bool negative = take_sign(text);
    const std::string_view digits = take_digits(text);
    if (digits.empty() || !text.empty()) {
        return std::nullopt;
    }
    const std::int64_t value = saturated_value(digits);
    return negative ? -value : value;
}

std::optional<DecimalParts> split_decimal(std::string_view text) {
    DecimalParts parts;
    parts.negative = take_sign(text);
    parts.integer_digits = take_digits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        parts.fraction_digits = take_digits(text);
    }
    if (parts.integer_digits.empty() && parts.fraction_digits.empty()) {
        return std::nullopt;
    }
    const auto exponent = parse_exponent(text);
    if (!exponent) {
        return std::nullopt;
    }
    parts.exponent = *exponent;
    return parts;
}

// Whether the magnitude is below 1: the number is 0.d... × 10^order, with d its first
// non-zero digit, and lies below 1 exactly when order ≤ 0. A zero has no such digit.
bool magnitude_below_one(const DecimalParts &parts) {
    const std::size_t in_integer = parts.integer_digits.find_first_not_of('0');
    if (in_integer != std::string_view::npos) {
        const auto digits_before_point = parts.integer_digits.size() - in_integer;
        return static_cast<std::int64_t>(digits_before_point) + parts.exponent <= 0;
    }
    const std::size_t in_fraction = parts.fraction_digits.find_first_not_of('0');
    if (in_fraction == std::string_view::npos) {
        return true;
    }
    return parts.exponent - static_cast<std::int64_t>(in_fraction) <= 0;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
    const auto parts = split_decimal(text);
    if (!parts) {
        return std::nullopt;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes "-" but not "+"
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars reports underflow and overflow alike; only a value too small becomes 0.
        if (!magnitude_below_one(*parts)) {
            return std::nullopt;
        }
        return parts->negative ? -0.0 : 0.0;
    }
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_salary_text(std::string_view text) {
    std::string without_commas(text);
    std::erase(without_commas, ',');
    return parse_number(trim(without_commas));
}

std::optional<double> parse_workdays_text(std::string_view text) {
    return parse_number(trim(text));
}
