// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

// The window's size: one width, and a height for each page.
inline constexpr int WINDOW_WIDTH = 390;
inline constexpr int MAIN_HEIGHT = 252;
inline constexpr int SETTINGS_HEIGHT = 424;

// The 1-px line of the window's border and of the frames inside it.
inline constexpr int BORDER_WIDTH = 1;

// The title bar in window coordinates: inside the border, 10 px in from either side and 5 px
// down, and 46 px high whatever its contents ask for.
inline constexpr int TITLE_BAR_MARGIN = 10;
inline constexpr int TITLE_BAR_GAP_ABOVE = 5;
inline constexpr int TITLE_BAR_LEFT = BORDER_WIDTH + TITLE_BAR_MARGIN;
inline constexpr int TITLE_BAR_TOP = BORDER_WIDTH + TITLE_BAR_GAP_ABOVE;
inline constexpr int TITLE_BAR_WIDTH = WINDOW_WIDTH - 2 * TITLE_BAR_LEFT;
inline constexpr int TITLE_BAR_HEIGHT = 46;

// The pages, right under the title bar with 17 px on each side and 15 px below: 354 px wide at
// 390, and where they start in window coordinates.
inline constexpr int PAGE_MARGIN = 17;
inline constexpr int PAGE_GAP_BELOW = 15;
inline constexpr int PAGE_WIDTH = WINDOW_WIDTH - 2 * (BORDER_WIDTH + PAGE_MARGIN);
inline constexpr int PAGE_LEFT = BORDER_WIDTH + PAGE_MARGIN;
inline constexpr int PAGE_TOP = TITLE_BAR_TOP + TITLE_BAR_HEIGHT;
