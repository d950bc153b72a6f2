// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QPainter;
class QRegion;
class QWidget;

// Paints `region` of `widget` straight into its window's backing store and sends it to the
// screen at once, without Qt Widgets' repaint manager, which would mark, collect and walk the
// window for it: for a widget that changes a few small boxes many times a second. `draw` gets a
// painter in the widget's coordinates and paints what changed within `region`, and nowhere else:
// the painter is clipped to the widget only, since Qt draws under a clip of many boxes at a cost,
// and the rest of `region` goes to the screen as the backing store holds it. Where that cannot be
// done (the widget hidden or covered in part, the window not exposed, or translucent, whose backing
// store clears what is to be painted; a backing store that is not a raster image), nothing is
// painted and the result is false: the caller then asks for a repaint as usual.
bool paint_on_screen(QWidget &widget, const QRegion &region,
                     const std::function<void(QPainter &)> &draw);
