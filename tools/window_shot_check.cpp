// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Checks a screenshot of the main page as a person would look at it: the corners outside the
// rounded region show what lies behind the window, and the caption's Chinese characters are
// real glyphs, not the empty boxes a face without them would draw (boxes are all alike).
//
// window_shot_check SHOT.png X Y BACKDROP_COLOUR
//   X, Y: the window's top-left corner in the shot; BACKDROP_COLOUR: the colour behind it.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdio>

#include "style/palette.h"
#include "style/style.h"
#include "window/window_geometry.h"

namespace {

constexpr int CAPTION_CHARACTERS = 6;  // 今天已经赚到
// The caption's band: the first line of the page, with room for any face's line height.
constexpr int CAPTION_BAND_HEIGHT = 24;
const QRect CAPTION_BAND(PAGE_LEFT, PAGE_TOP, PAGE_WIDTH, CAPTION_BAND_HEIGHT);

bool fail(const char *what) {
    std::fprintf(stderr, "window_shot_check: %s\n", what);
    return false;
}

bool corners_show_the_backdrop(const QImage &window, QRgb backdrop) {
    const int w = window.width(), h = window.height();
    const QPoint outside[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 2}, {w - 3, 2}};
    for (const QPoint corner : outside) {
        if (window.pixel(corner) != backdrop) {
            return fail("a corner pixel outside the rounded region is not the backdrop");
        }
    }
    const QPoint inside[] = {{13, 13}, {w - 14, 13}, {w / 2, 0}, {0, h / 2}};
    for (const QPoint point : inside) {
        if (window.pixel(point) == backdrop) {
            return fail("a pixel inside the rounded region shows the backdrop");
        }
    }
    return true;
}

bool caption_has_distinct_glyphs(const QImage &window) {
    const QRgb background = qcolor(COLORS.window).rgb();
    QRect ink;
    for (int y = CAPTION_BAND.top(); y <= CAPTION_BAND.bottom(); ++y) {
        for (int x = CAPTION_BAND.left(); x <= CAPTION_BAND.right(); ++x) {
            if (window.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    if (ink.width() < CAPTION_CHARACTERS * 6) {
        return fail("the caption has no visible text");
    }
    // Cut the caption into its characters' cells; boxes would give the same cell six times.
    const double cell = ink.width() / double(CAPTION_CHARACTERS);
    const QImage first = window.copy(ink.left(), ink.top(), int(cell), ink.height());
    for (int i = 1; i < CAPTION_CHARACTERS; ++i) {
        if (window.copy(ink.left() + int(i * cell), ink.top(), int(cell), ink.height()) != first) {
            return true;
        }
    }
    return fail("the caption's characters all look alike: boxes, not glyphs");
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc != 5) {
        std::fputs("usage: window_shot_check SHOT.png X Y BACKDROP_COLOUR\n", stderr);
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const QRect frame(std::atoi(argv[2]), std::atoi(argv[3]), WINDOW_WIDTH, MAIN_HEIGHT);
    if (shot.isNull() || !shot.rect().contains(frame)) {
        return fail("the shot is missing or does not hold the window") ? 0 : 1;
    }
    const QImage window = shot.copy(frame).convertToFormat(QImage::Format_RGB32);
    const QRgb backdrop = QColor::fromString(QString::fromLatin1(argv[4])).rgb();
    const bool corners = corners_show_the_backdrop(window, backdrop);
    const bool glyphs = caption_has_distinct_glyphs(window);
    if (corners && glyphs) {
        std::puts("window_shot_check: rounded corners and real glyphs");
    }
    return corners && glyphs ? 0 : 1;
}
