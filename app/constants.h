#pragma once

inline constexpr const char *APP_NAME = "Daygild";

inline constexpr int WINDOW_WIDTH = 390;
inline constexpr int MAIN_HEIGHT = 252;
inline constexpr int SETTINGS_HEIGHT = 424;

// The pages sit inside the 1-px border with 17 px on each side: 354 px wide at 390.
inline constexpr int PAGE_WIDTH = WINDOW_WIDTH - 2 * (1 + 17);

// The title bar in window coordinates: inside the 1-px border, 10 px in from either side and
// 5 px down. Its buttons stand at its right end, 3 px apart: page and pin 5 average characters
// wide, close 3.
inline constexpr int TITLE_BAR_LEFT = 1 + 10;
inline constexpr int TITLE_BAR_TOP = 1 + 5;
inline constexpr int TITLE_BAR_WIDTH = WINDOW_WIDTH - 2 * TITLE_BAR_LEFT;
inline constexpr int TITLE_BAR_HEIGHT = 46;
inline constexpr int TITLE_BUTTON_GAP = 3;
inline constexpr int PAGE_BUTTON_CHARS = 5;
inline constexpr int PIN_BUTTON_CHARS = 5;
inline constexpr int CLOSE_BUTTON_CHARS = 3;
