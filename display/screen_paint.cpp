// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/screen_paint.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

bool paint_on_screen(QWidget &widget, const QRegion &region,
                     const std::function<void(QPainter &)> &draw) {
    QWidget *window = widget.window();
    QBackingStore *store = widget.backingStore();
    // The null test on the window handle must precede isExposed(), which is called through it; ||
    // stops at the first true condition.
    if (!widget.isVisible() || store == nullptr || window->windowHandle() == nullptr ||
        window->testAttribute(Qt::WA_TranslucentBackground) ||
        !window->windowHandle()->isExposed() || widget.visibleRegion() != QRegion(widget.rect())) {
        return false;
    }
    // The backing store covers the whole window, so the region moves to window coordinates: with
    // the widget at (10, 40), a box at (2, 1) becomes (12, 41).
    const QRegion in_window = region.translated(widget.mapTo(window, QPoint(0, 0)));
    store->beginPaint(in_window);
    QPaintDevice *device = store->paintDevice();
    const bool raster = device != nullptr && device->devType() == QInternal::Image;
    // The painter lives only inside this block, so it has finished on the device before endPaint()
    // and flush() run.
    if (raster) {
        QPainter painter(device);
        painter.translate(widget.mapTo(window, QPoint(0, 0)));
        // A plain rectangle costs the drawing little, and keeps it off the widget's neighbours.
        painter.setClipRect(widget.rect());
        draw(painter);
    }
    store->endPaint();
    if (raster) {
        store->flush(in_window, window->windowHandle());
    }
    return raster;
}
