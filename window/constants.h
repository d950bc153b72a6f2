#pragma once

inline constexpr int WINDOW_WIDTH = 390;
inline constexpr int MAIN_HEIGHT = 252;
inline constexpr int SETTINGS_HEIGHT = 424;

// The window's 1-px border, and the pages inside it with 17 px on each side: 354 px wide at 390.
inline constexpr int BORDER_WIDTH = 1;
inline constexpr int PAGE_MARGIN = 17;
inline constexpr int PAGE_WIDTH = WINDOW_WIDTH - 2 * (BORDER_WIDTH + PAGE_MARGIN);

// The title bar in window coordinates: inside the border, 10 px in from either side and 5 px
// down. Its title stands 7 px in; its buttons stand at its right end, 3 px apart: page and pin
// 5 average characters wide, close 3.
inline constexpr int TITLE_BAR_MARGIN = 10;
inline constexpr int TITLE_BAR_GAP_ABOVE = 5;
inline constexpr int TITLE_BAR_LEFT = BORDER_WIDTH + TITLE_BAR_MARGIN;
inline constexpr int TITLE_BAR_TOP = BORDER_WIDTH + TITLE_BAR_GAP_ABOVE;
inline constexpr int TITLE_BAR_WIDTH = WINDOW_WIDTH - 2 * TITLE_BAR_LEFT;
inline constexpr int TITLE_BAR_HEIGHT = 46;
inline constexpr int TITLE_INDENT = 7;
inline constexpr int TITLE_BUTTON_GAP = 3;
inline constexpr int PAGE_BUTTON_CHARS = 5;
inline constexpr int PIN_BUTTON_CHARS = 5;
inline constexpr int CLOSE_BUTTON_CHARS = 3;
