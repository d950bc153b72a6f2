// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringView>
#include <array>
#include <cstdint>
#include <string_view>

namespace display {

// The amount stands 2 px below the middle of its 92-px canvas.
inline constexpr double AMOUNT_CENTER_Y = 48;

struct GlowOffset {
    int dx;
    int dy;
};

// Where the eight dark copies under the amount sit, in the order they are created: the four on
// the axes 2 px away, the four diagonal ones 1 px away on each axis. Together they read as a
// soft glow.
inline constexpr std::array<GlowOffset, 8> GLOW_OFFSETS{{
    {-2, 0},
    {2, 0},
    {0, -2},
    {0, 2},
    {-1, -1},
    {1, -1},
    {-1, 1},
    {1, 1},
}};

// The amount's size steps below the type scale's amount size (36 points), so that ¥100,000.00
// and ¥10,000,000.00 still fit: a text of more than LONG_AMOUNT characters is set at
// LONG_AMOUNT_POINTS, one of more than LONGER_AMOUNT characters at LONGER_AMOUNT_POINTS.
inline constexpr int LONG_AMOUNT = 10;
inline constexpr int LONG_AMOUNT_POINTS = 31;
inline constexpr int LONGER_AMOUNT = 13;
inline constexpr int LONGER_AMOUNT_POINTS = 26;

// Points for an amount text. Characters are code points, whatever the digits look like, so the
// step never depends on the canvas or the font.
int amount_font_size(QStringView text);

// The centre x of the amount canvas. Before it is laid out a canvas may report a width of 0.
double amount_center_x(int canvas_width);

// The amount's shimmer in frame `tick`: a slow sine from 0 to 1, one cycle in about 57 frames.
double shimmer_at(std::int64_t tick);

// The amount's shade for a shimmer: the light gold at the top, a deeper gold outside the palette
// at the bottom, the gold between.
std::string_view amount_shade(double shimmer);

}  // namespace display
