// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/sparkle_rules.h"

#include <cmath>

namespace display {

StarPoints _star_points(double x, double y, double size) {
    // Each product is taken first and then added or subtracted, so the outline is symmetric to
    // the last bit around its centre.
    const double point = 2.2 * size;
    const double corner = 0.55 * size;
    return {
        x,          y - point,   //
        x + corner, y - corner,  //
        x + point,  y,           //
        x + corner, y + corner,  //
        x,          y + point,   //
        x - corner, y + corner,  //
        x - point,  y,           //
        x - corner, y - corner,
    };
}

std::size_t sparkle_colour_index(double pulse) {
    if (pulse > 0.55) {
        return 2;
    }
    if (pulse > -0.25) {
        return 1;
    }
    return 0;
}

bool sparkle_visible(double pulse, std::size_t index) {
    // At a pulse of -0.72 or less the odd-numbered stars disappear and the even-numbered ones
    // stay.
    return pulse > -0.72 || index % 2 == 0;
}

SparkleState sparkle_state(const SparkleSpec &row, std::size_t index, std::int64_t tick,
                           double center_x) {
    const double t = static_cast<double>(tick);
    const double pulse = std::sin(0.15 * t + row.phase);
    // The pulse adds between 0 and 1.1 to the row's size, and y swings up to 2.5 either side of
    // base_y.
    return {
        .pulse = pulse,
        .size = row.size + (pulse + 1) * 0.55,
        .x = center_x + row.offset_x,
        .y = row.base_y + std::sin(0.09 * t + row.phase) * 2.5,
        .colour_index = sparkle_colour_index(pulse),
        .visible = sparkle_visible(pulse, index),
    };
}

QRectF sparkle_reach(const SparkleSpec &row, double center_x) {
    // As sparkle_state computes them, at a pulse and a sway of 1.
    const double point = 2.2 * (row.size + (1.0 + 1) * 0.55);
    const double sway = 1.0 * 2.5;
    const double x = center_x + row.offset_x;
    return QRectF(QPointF(x - point, row.base_y - sway - point),
                  QPointF(x + point, row.base_y + sway + point));
}

}  // namespace display
