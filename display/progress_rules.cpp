// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/progress_rules.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

// The canvas coordinate nearest to `coordinate` that lies on a whole device pixel.
double on_pixel(double coordinate, double edge, double ratio) {
    // With edge 10.5 and ratio 1.5, coordinate 6 falls on 19.5, rounds to 20 and returns as about
    // 6.33.
    return (std::round(edge + coordinate * ratio) - edge) / ratio;
}

}  // namespace

ProgressLines progress_lines(int canvas_width, double progress, const PixelGrid &grid) {
    const double start_x = on_pixel(PROGRESS_INSET, grid.left, grid.ratio);
    const double end_x = on_pixel(std::max(canvas_width, PROGRESS_MIN_WIDTH) - PROGRESS_INSET,
                                  grid.left, grid.ratio);
    const double y = on_pixel(PROGRESS_Y, grid.top, grid.ratio);
    ProgressLines lines{.track = QLineF(start_x, y, end_x, y), .fill = {}};
    if (progress > 0) {
        const double fill_x = start_x + (end_x - start_x) * progress;
        lines.fill = QLineF(start_x, y, fill_x, y);
    }
    return lines;
}

}  // namespace display
