#pragma once

inline constexpr const char *APP_NAME = "Daygild";

inline constexpr int WINDOW_WIDTH = 390;
inline constexpr int MAIN_HEIGHT = 252;
inline constexpr int SETTINGS_HEIGHT = 424;

// The pages sit inside the 1-px border with 17 px on each side: 354 px wide at 390.
inline constexpr int PAGE_WIDTH = WINDOW_WIDTH - 2 * (1 + 17);
