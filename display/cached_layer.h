// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QPoint>
#include <QTransform>
#include <functional>

class QColor;
class QPainter;
class QRect;

// A part of a canvas that changes seldom, painted once into an image of device pixels and copied
// onto the canvas at every later paint until it is cleared. The image is made for the device
// grid that it is painted on: on another resolution, or shifted on the grid by a fraction of a
// pixel (a fractional scale factor), it is made again, so its pixels are always those that
// painting the part directly would give.
class CachedLayer {
  public:
    using Drawing = std::function<void(QPainter &)>;

    // The part changed: the next paint makes the image again.
    void clear();

    // Paints the part onto `painter`: `area` filled with `background` and `draw` on top, in the
    // painter's coordinates; only what lies in `within` when that is given. Draws into the image
    // first when there is none for this device grid.
    void paint(QPainter &painter, const QRect &area, const QColor &background, const Drawing &draw,
               const QRect &within = {});

    // The memory the image takes, in bytes.
    qsizetype bytes() const { return _image.sizeInBytes(); }

  private:
    bool _fits(const QTransform &to_device) const;
    void _make(const QTransform &to_device, const QRect &area, const QColor &background,
               const Drawing &draw);

    QImage _image;
    // The device grid the image was made for, and where its top-left pixel lies on that grid.
    QTransform _made_for;
    QPoint _origin;
};
