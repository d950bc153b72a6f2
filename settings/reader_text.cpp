// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/reader_text.h"

#include <rapidjson/reader.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "engine/number_text.h"

// Every change keeps the text's length and stays inside one token: hex digits of a well-formed
// escape inside a string, exponent digits of a number outside one, or all of a number outside
// one, written out short with spaces after it. Strings are told apart as the reader does it in
// every valid text; in a text that it refuses, whatever these changes touch, it still refuses
// for the fault it had.
namespace {

// DBL_MAX has 309 digits before the point. The reader builds the integer part of a number as a
// double while it reads it and calls the number too big once that passes DBL_MAX / 10 with a
// digit still to come, before it sees a fraction or exponent that may bring it back in range.
constexpr std::size_t LONGEST_SAFE_INTEGER_PART = 308;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The UTF-16 code unit of the "\uXXXX" escape at `at`, if one stands there.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return std::nullopt;
    }
    unsigned unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

bool is_leading_surrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_trailing_surrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Past the escape that starts with the backslash at `at`, inside a string; a surrogate escape
// that is not half of a pair becomes the replacement character.
std::size_t past_escape(std::string &text, std::size_t at) {
    const auto unit = escaped_unit(text, at);
    if (!unit) {
        return at + 2;
    }
    if (is_leading_surrogate(*unit)) {
        const auto next = escaped_unit(text, at + 6);
        if (next && is_trailing_surrogate(*next)) {
            return at + 12;
        }
    }
    if (is_leading_surrogate(*unit) || is_trailing_surrogate(*unit)) {
        text.replace(at + 2, 4, "FFFD");
    }
    return at + 6;
}

// The reader's own word on the number alone; it scans a number the same way under every flag.
bool reader_calls_too_big(std::string_view number) {
    const std::string copy(number);  // the reader's stream ends at a NUL
    rapidjson::StringStream stream(copy.c_str());
    rapidjson::BaseReaderHandler<> ignored;
    return rapidjson::Reader().Parse(stream, ignored).Code() == rapidjson::kParseErrorNumberTooBig;
}

// The number from `at` to `end` in its shortest scientific form, which the reader takes and
// which reads back as the same double, followed by spaces; a value too small for a double is a
// zero of the number's sign. Left as it is when the reader takes it already or when its value is
// beyond the double range.
void shorten_number(std::string &text, std::size_t at, std::size_t end) {
    const std::string_view number(text.data() + at, end - at);
    if (!reader_calls_too_big(number)) {
        return;
    }
    const auto value = parse_number(number);
    if (!value) {
        return;
    }
    std::array<char, 32> form{};
    const auto written =
        std::to_chars(form.data(), form.data() + form.size(), *value, std::chars_format::scientific)
            .ptr;
    const auto length = static_cast<std::size_t>(written - form.data());
    text.replace(at, length, form.data(), length);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(at + length),
              text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
}

// Past the number that starts at `at`, outside any string; a zero's exponent becomes zeros,
// and a well-formed number whose integer part the reader calls too big is shortened.
std::size_t past_number(std::string &text, std::size_t at) {
    std::size_t i = at;
    bool zero = true;
    bool well_formed = true;
    const auto skip_digits = [&] {
        const std::size_t first = i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            zero = zero && text[i] == '0';
        }
        well_formed = well_formed && i > first;
        return i - first;
    };
    if (text[i] == '-') {
        ++i;
    }
    const std::size_t integer_digits = skip_digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        skip_digits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
        well_formed = well_formed && i > exponent;
        if (zero) {
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(exponent),
                      text.begin() + static_cast<std::ptrdiff_t>(i), '0');
        }
    }
    if (!zero && well_formed && integer_digits > LONGEST_SAFE_INTEGER_PART) {
        shorten_number(text, at, i);
    }
    return i;
}

}  // namespace

std::string reader_text(std::string_view bytes) {
    std::string text(bytes);
    bool in_string = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string && c == '\\') {
            i = past_escape(text, i);
        } else if (!in_string && (c == '-' || is_digit(c))) {
            i = past_number(text, i);
        } else {
            in_string = c == '"' ? !in_string : in_string;
            ++i;
        }
    }
    text.append(3, '\0');
    return text;
}
