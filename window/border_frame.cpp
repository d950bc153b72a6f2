// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/border_frame.h"

#include <QPainter>

#include "window/pixel_frame.h"
#include "window/window_geometry.h"

// Draws a filled, outlined background in paintEvent, while the contents margins keep a layout's
// children from covering the line.
BorderFrame::BorderFrame(const QColor &background, const QColor &line, QWidget *parent)
    : QFrame(parent), _background(background), _line(line) {
    // Qt no longer erases the background before painting, so paintEvent must cover every pixel of
    // rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContentsMargins(BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH, BORDER_WIDTH);
}

void BorderFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paint_pixel_frame(painter, rect(), _line, _background);
}
