// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>

#include "display/star_points.h"

// The items a canvas paints, as their owner sees them (the amount band, the progress canvas). A
// canvas hands out a handle for each item it creates; the owner changes the item through the
// canvas by that handle and never holds the item itself. Handles count items of one kind in
// creation order.

struct TextHandle {
    std::size_t index = 0;
};

struct PolygonHandle {
    std::size_t index = 0;
};

struct LineHandle {
    std::size_t index = 0;
};

// A line of text whose bounding box (advance width by line height) is centred on `position`.
struct TextItem {
    QPointF position;
    QString text;
    QFont font;
    QColor fill;
};

// A filled star outline, drawn without an outline of its own. `reach` is the box it stays within
// as it moves, if its owner knows one: what lies beneath that box is kept painted for it.
struct PolygonItem {
    display::StarPoints points;
    QColor fill;
    bool visible = true;
    QRectF reach;
};

// A straight line with round ends: each end reaches half the width beyond its end point.
struct LineItem {
    QLineF line;
    QColor fill;
    double width = 1;
    bool visible = true;
};
