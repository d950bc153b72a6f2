// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A 1-px frame that stays crisp at fractional scale factors: its edges are rounded to whole
// device pixels and its line is round(ratio) device pixels wide on every side. At the ratios
// 1 and 2 these are the pixels a 1-px line in widget coordinates gives.
int frame_line_pixels(qreal ratio);

// Paints the frame along the edges of `rect`, in the painter's widget coordinates, and fills
// what it encloses with `inside`.
void paint_pixel_frame(QPainter &painter, const QRect &rect, const QColor &line,
                       const QColor &inside);
