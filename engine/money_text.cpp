// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/money_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Room for the largest double in fixed notation: a sign, 309 integer digits, point, decimals.
using FixedBuffer = std::array<char, 336>;

constexpr std::string_view YEN_SIGN = "¥";

// `value` in fixed notation with `decimals` digits, rounded from the exact double.
std::string_view write_fixed(FixedBuffer &buffer, double value, int decimals) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Appends the digits with "," between groups of three, counted from the right.
void append_grouped(std::string &out, std::string_view digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
}

// Groups the integer digits of a fixed-notation text; "inf" and "nan" have none and pass through.
std::string grouped_amount(std::string_view fixed) {
    std::string out(YEN_SIGN);
    out.reserve(YEN_SIGN.size() + fixed.size() + fixed.size() / 3);
    if (!fixed.empty() && fixed.front() == '-') {
        out += '-';
        fixed.remove_prefix(1);
    }
    const std::size_t integer_length =
        std::min(fixed.find_first_not_of("0123456789"), fixed.size());
    append_grouped(out, fixed.substr(0, integer_length));
    out += fixed.substr(integer_length);
    return out;
}

// The sign of a zero or a not-a-number means nothing to the reader: "-0" is a valid salary and
// 0 × infinity yields a negative not-a-number, neither of which should show a minus sign.
double without_meaningless_sign(double value) {
    return value == 0.0 || std::isnan(value) ? std::fabs(value) : value;
}

}  // namespace

std::string amount_text(double value) {
    FixedBuffer buffer;
    return grouped_amount(write_fixed(buffer, without_meaningless_sign(value), 2));
}

std::string percent_text(double progress) {
    FixedBuffer buffer;
    std::string text(write_fixed(buffer, progress * 100.0, 1));
    text += '%';
    return text;
}
