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

// Points for an amount text: 36, stepping down to 31 past 10 characters and to 26 past 13, so
// that ¥100,000.00 and ¥10,000,000.00 still fit. Characters are code points, whatever the
// digits look like, so the step never depends on the canvas or the font.
int amount_font_size(QStringView text);

// The centre x of the amount canvas. Before it is laid out a canvas may report a width of 0.
double amount_center_x(int canvas_width);

// The amount's shimmer in frame `tick`: a slow sine from 0 to 1, one cycle in about 57 frames.
double shimmer_at(std::int64_t tick);

// The amount's shade for a shimmer: the light gold at the top, a deeper gold outside the palette
// at the bottom, the gold between.
std::string_view amount_shade(double shimmer);

}  // namespace display
