// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>

// How many pixels of `image` inside `area` (the whole image without one) are within `tolerance`,
// summed over red, green and blue, of `colour`: enough to tell a text's strokes or a line in
// screenshots whose antialiasing differs from one system to the next.
inline int pixels_near(const QImage &image, const QColor &colour, int tolerance, QRect area = {}) {
    if (area.isNull()) {
        area = image.rect();
    }
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) +
                         std::abs(pixel.green() - colour.green()) +
                         std::abs(pixel.blue() - colour.blue()) <=
                     tolerance;
        }
    }
    return count;
}
