// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/setting_value.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 cannot deduce the arguments of an aggregate template by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Shortest digits that read back as the same double, placed as a person would write them:
// positionally with at least one decimal for 1e-4 <= |v| < 1e16, otherwise d.ddde±XX.
std::string shortest_round_trip(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec;  // 64 bytes always hold the shortest scientific form of a double
    const std::string_view scientific(buffer, end - buffer);
    const auto e_at = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(0, e_at)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // The buffer is not terminated: read the exponent within the text, never past its end.
    int exponent = 0;
    if (value != 0.0) {
        const std::string_view written = scientific.substr(e_at + 1);
        const char *first = written.data() + (written.front() == '+' ? 1 : 0);
        std::from_chars(first, written.data() + written.size(), exponent);
    }
    std::string text = negative ? "-" : "";
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            text.append("0.").append(-exponent - 1, '0').append(digits);
        } else if (digits.size() > static_cast<std::size_t>(exponent) + 1) {
            text.append(digits, 0, exponent + 1).append(".").append(digits, exponent + 1);
        } else {
            text.append(digits).append(exponent + 1 - digits.size(), '0').append(".0");
        }
        return text;
    }
    text.append(digits, 0, 1);
    if (digits.size() > 1) {
        text.append(".").append(digits, 1);
    }
    text.append(scientific.substr(e_at));
    return text;
}

}  // namespace

std::string text_form(const SettingValue &value) {
    return std::visit(Overloaded{
                          [](std::nullptr_t) -> std::string { return "null"; },
                          [](bool on) -> std::string { return on ? "true" : "false"; },
                          [](std::int64_t whole) { return std::to_string(whole); },
                          [](double number) { return shortest_round_trip(number); },
                          [](const std::string &text) { return text; },
                          [](const JsonComposite &composite) { return composite.json; },
                      },
                      value);
}

bool counts_as_on(const SettingValue &value) {
    return std::visit(Overloaded{
                          [](std::nullptr_t) { return false; },
                          [](bool on) { return on; },
                          [](std::int64_t whole) { return whole != 0; },
                          [](double number) { return number != 0.0; },
                          [](const std::string &text) { return !text.empty(); },
                          [](const JsonComposite &composite) { return !composite.empty; },
                      },
                      value);
}

std::optional<std::int64_t> whole_number(const SettingValue &value) {
    if (const auto *whole = std::get_if<std::int64_t>(&value)) {
        return *whole;
    }
    return std::nullopt;
}

RestDays rest_days_form(const SettingValue &value) {
    RestDays days;
    if (const auto *array = std::get_if<JsonComposite>(&value)) {
        for (const std::int64_t number : array->whole_numbers) {
            // Compared as they are: a huge number must not wrap onto a weekday.
            if (number >= RestDays::MONDAY && number <= RestDays::SUNDAY) {
                days.set(static_cast<int>(number), true);
            }
        }
    }
    return days;
}

bool same_value(const SettingValue &a, const SettingValue &b) {
    return a.index() == b.index() && text_form(a) == text_form(b);
}
