// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// The copy of a settings file's text that RapidJSON 1.1 is given. Three things that JSON allows
// and the reader refuses are spelled so that it takes them, without changing what they mean or
// making any other text valid:
// - a number whose digits are all zeros is a zero whatever its exponent, but the reader calls
//   0e309 or -0.0e400 too big for a double; the exponent's digits become zeros;
// - the reader calls a number too big as soon as its integer part passes the double range, so
//   1 with 400 zeros and e-390 (1e10) or a long one with an exponent below -400 (0) makes it
//   refuse the whole text; such a number is written as its shortest scientific form, which
//   keeps it fractional, followed by spaces. A value beyond the double range stays refused;
// - a "\uD800" escape without its trailing surrogate makes the reader refuse the whole text,
//   while a "\uDC00" without its leading one would give a text that is not UTF-8; every lone
//   surrogate escape becomes "\uFFFD", the replacement character. A pair stays a pair.
// Three NUL bytes follow the text: the reader's UTF-8 check takes the continuation bytes that a
// lead byte announces without looking for the end, so a file cut off inside a character would
// be read up to three bytes past it. The first NUL already ends the text for the reader.
std::string reader_text(std::string_view bytes);
