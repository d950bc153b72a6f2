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

struct ProgressLines {
    QLineF track;
    // None while nothing has elapsed: even a line of length zero would show as a dot.
    std::optional<QLineF> fill;
};

ProgressLines progress_lines(int canvas_width, double progress);

}  // namespace display
