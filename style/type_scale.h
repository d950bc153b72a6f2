// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

// The widget's few type sizes, in points, beside the palette: every text on screen takes its
// size from here by name. Interface texts are set in INTERFACE_FAMILY, figures in MONEY_FAMILY.
struct TypeScale {
    int note = 8;      // the auto-save note, the error and hint lines
    int caption = 9;   // captions, the status line, the title buttons, menus and tooltips
    int field = 10;    // the text in the settings fields and the names of the rest days
    int title = 10;    // the display name in the title bar, bold
    int heading = 12;  // the settings page's heading, bold
    int daily = 13;    // the daily salary
    int amount = 36;   // the amount earned today, before a long text steps it down
};

inline constexpr TypeScale TYPE_SIZES{};
