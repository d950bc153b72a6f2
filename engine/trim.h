// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// Removes white space from both ends of a UTF-8 text. The set is Unicode's white space
// (U+0009..U+000D, U+001C..U+001F, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000); a byte sequence that is not valid UTF-8 is never trimmed.
std::string_view trim(std::string_view text);
