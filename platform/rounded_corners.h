// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

// Rounded corners for the frameless window on Windows: the window is clipped to a rounded
// rectangle and the desktop window manager is asked for round corners. The Windows functions
// are looked up at run time and reach this code as a table, so that any of them may be
// missing (and so that the steps can be checked anywhere with a table of fakes).

// The calling convention of the Windows functions, for this header alone.
#ifdef _WIN32
#define CORNER_API __stdcall
#else
#define CORNER_API
#endif

inline constexpr int CORNER_RADIUS = 26;

struct CornerRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Each entry is null when its library or function could not be found.
struct CornerFunctions {
    void *(CORNER_API *GetParent)(void *window) = nullptr;
    int(CORNER_API *GetWindowRect)(void *window, CornerRect *rect) = nullptr;
    void *(CORNER_API *CreateRoundRectRgn)(int left, int top, int right, int bottom, int width,
                                           int height) = nullptr;
    int(CORNER_API *SetWindowRgn)(void *window, void *region, int redraw) = nullptr;
    int(CORNER_API *DeleteObject)(void *object) = nullptr;
    long(CORNER_API *DwmSetWindowAttribute)(void *window, unsigned long attribute,
                                            const void *value, unsigned long size) = nullptr;
};

#undef CORNER_API

// Rounds the corners of the top-level window above `window`. `scale` is the window's device
// pixels per Qt pixel (1.5 at 144 dpi): the region fits the window's size in device pixels, and
// its corners are CORNER_RADIUS times `scale`. Stops silently at the first missing function;
// what was done before it stays in effect.
void round_window_corners(void *window, double scale, const CornerFunctions &functions);

// The functions of user32, gdi32 and dwmapi on Windows; nothing elsewhere.
std::optional<CornerFunctions> load_corner_functions();
