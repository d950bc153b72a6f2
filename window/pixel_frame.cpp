// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/pixel_frame.h"

#include <QPainter>
#include <algorithm>

int frame_line_pixels(qreal ratio) {
    return std::max(1, qRound(ratio));
}

void paint_pixel_frame(QPainter &painter, const QRect &rect, const QColor &line,
                       const QColor &inside) {
    const QTransform to_device = painter.deviceTransform();
    const QRectF exact = to_device.mapRect(QRectF(rect));
    // QRect's right and bottom are inclusive, hence the -1: edges 0 and 125 give pixels 0 to 124.
    const QRect pixels(QPoint(qRound(exact.left()), qRound(exact.top())),
                       QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
    const int width = frame_line_pixels(painter.device()->devicePixelRatioF());
    // Painted in device pixels: a world transform that undoes all of the painter's mapping.
    const QTransform world = painter.worldTransform();
    // Qt applies the left factor first, so the whole mapping cancels to identity.
    painter.setWorldTransform(to_device.inverted() * world);
    painter.fillRect(pixels, line);
    painter.fillRect(pixels.adjusted(width, width, -width, -width), inside);
    painter.setWorldTransform(world);
}
