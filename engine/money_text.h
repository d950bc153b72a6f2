// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// "¥1,234.50": two decimals rounded from the exact double (ties to even), groups of three.
std::string amount_text(double value);

// "42.4%": progress × 100 as a double, one decimal rounded from that product (ties to even).
std::string percent_text(double progress);
