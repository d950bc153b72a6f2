// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRectF>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/star_points.h"
#include "style/palette.h"

namespace display {

// One of the six stars around the amount. `offset_x` is the distance of its centre from the
// canvas's centre (negative to the left), `base_y` its resting height from the canvas's top,
// `size` the unit its outline is measured in, `phase` the phase of its pulse and sway (radians).
struct SparkleSpec {
    double offset_x;
    double base_y;
    double size;
    double phase;
};

inline constexpr std::array<SparkleSpec, 6> sparkle_specs{{
    {-143, 30, 2.4, 0.0},
    {-111, 68, 1.8, 1.3},
    {-76, 22, 1.4, 2.6},
    {82, 69, 1.8, 0.7},
    {116, 26, 2.3, 2.0},
    {146, 58, 1.5, 3.3},
}};

// A star's colours from its low to its high point.
inline constexpr std::array<std::string_view, 3> sparkle_palette{
    COLORS.gold_dim,
    COLORS.gold,
    COLORS.gold_light,
};

// The points reach 2.2 × size from (x, y) along the axes; the inner corners lie 0.55 × size off
// on each axis.
StarPoints _star_points(double x, double y, double size);

// A star's colour follows its pulse: the light gold near the top, the dim gold near the bottom.
std::size_t sparkle_colour_index(double pulse);

// The sparkles at odd places in sparkle_specs blink out at the low point of their pulse; the
// others always show.
bool sparkle_visible(double pulse, std::size_t index);

// Everything about one sparkle in frame `tick`. Size, colour and visibility all follow the same
// pulse, so a star is brightest when it is largest.
struct SparkleState {
    double pulse;
    double size;
    double x;
    double y;
    std::size_t colour_index;  // into sparkle_palette
    bool visible;
};

// `index` is the sparkle's place in sparkle_specs: the odd ones blink out at their low point.
SparkleState sparkle_state(const SparkleSpec &row, std::size_t index, std::int64_t tick,
                           double center_x);

// The box a sparkle's outline stays within in every frame, around a canvas centre `center_x`: it
// sways 2.5 px up and down and is largest at the top of its pulse. What lies beneath that box is
// all a star ever covers.
QRectF sparkle_reach(const SparkleSpec &row, double center_x);

}  // namespace display
