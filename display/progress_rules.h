// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineF>
#include <optional>

namespace display {

// The bar's two lines run along the middle of the 8-px canvas, their ends inset from its sides.
inline constexpr double PROGRESS_Y = 4;
inline constexpr double PROGRESS_INSET = 6;
inline constexpr double PROGRESS_LINE_WIDTH = 5;
// Below this the canvas is taken as this wide, so the track never turns round on itself.
inline constexpr int PROGRESS_MIN_WIDTH = 20;

// Where a canvas lies on the device pixels of its window: its left and top edges in device
// pixels (fractional at fractional scale factors) and the device pixels per canvas unit.
struct PixelGrid {
    double left = 0;
    double top = 0;
    double ratio = 1;
};

struct ProgressLines {
    QLineF track;
    // None while nothing has elapsed: even a line of length zero would show as a dot.
    std::optional<QLineF> fill;
};

// The bar's ends and its middle line lie on whole device pixels of `grid`, as they do at 100 %,
// so that both round ends look alike at any scale factor; the fill's moving end does not.
ProgressLines progress_lines(int canvas_width, double progress, const PixelGrid &grid = {});

}  // namespace display
