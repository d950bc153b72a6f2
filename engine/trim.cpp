// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "engine/trim.h"

#include <optional>

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length announced by a lead byte; 0 for bytes that cannot start a sequence (C0, C1 and F5..FF
// only ever start overlong or out-of-range encodings).
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

char32_t smallest_for_length(std::size_t length) {
    // Indexed by sequence length. It catches overlong forms: E0 80 A0 would decode to 0x20, a
    // space, but lies below 0x800 and is refused.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    return SMALLEST[length];
}

// The code point encoded by exactly these bytes, if they form one well-formed UTF-8 sequence.
std::optional<char32_t> decode(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    const std::size_t length = sequence_length(lead);
    if (length == 0 || length != bytes.size()) {
        return std::nullopt;
    }
    constexpr unsigned char LEAD_MASK[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = lead & LEAD_MASK[length];
    for (const char byte : bytes.substr(1)) {
        if (!is_continuation(static_cast<unsigned char>(byte))) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E3 80 80 starts as 3 and becomes 3 << 12 = 0x3000,
        // the ideographic space.
        code = (code << 6) | (static_cast<unsigned char>(byte) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest_for_length(length) || code > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    return code;
}

// The text must not be empty, which trim's loop condition ensures; the same holds for
// trailing_white_space.
std::size_t leading_white_space(std::string_view text) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text.front()));
    // A sequence cut off by the end of the text counts as no white space.
    if (length == 0 || length > text.size()) {
        return 0;
    }
    const auto code = decode(text.substr(0, length));
    return code && is_white_space(*code) ? length : 0;
}

std::size_t trailing_white_space(std::string_view text) {
    // A sequence is at most four bytes: step back over at most three continuation bytes.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           is_continuation(static_cast<unsigned char>(text[start]))) {
        --start;
    }
    // decode must use up the whole tail, so a stray continuation byte is kept: in 20 A0 the step
    // back reaches 20, whose length 1 does not match the two bytes.
    const auto code = decode(text.substr(start));
    return code && is_white_space(*code) ? text.size() - start : 0;
}

}  // namespace

std::string_view trim(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = leading_white_space(text);
        if (length == 0) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t length = trailing_white_space(text);
        if (length == 0) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}
