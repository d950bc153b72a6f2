// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/cached_layer.h"

#include <QPainter>
#include <cmath>

namespace {

bool whole(double value) {
    return value == std::round(value);
}

}  // namespace

void CachedLayer::clear() {
    _image = QImage();
}

void CachedLayer::paint(QPainter &painter, const QRect &area, const QColor &background,
                        const Drawing &draw, const QRect &within) {
    if (area.isEmpty()) {
        return;
    }
    const QTransform to_device = painter.deviceTransform();
    if (!_fits(to_device)) {
        _make(to_device, area, background, draw);
    }
    // The painter's grid is the image's grid shifted by whole device pixels: copy the pixels
    // there as they are, with a world transform that undoes all of the painter's mapping.
    const QPoint at = _origin + QPoint(qRound(to_device.dx() - _made_for.dx()),
                                       qRound(to_device.dy() - _made_for.dy()));
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(to_device.inverted() * world);
    if (within.isNull()) {
        painter.drawImage(at, _image);
    } else {
        const QRect pixels =
            to_device.mapRect(QRectF(within)).toAlignedRect() & QRect(at, _image.size());
        painter.drawImage(pixels.topLeft(), _image, pixels.translated(-at));
    }
    painter.setWorldTransform(world);
}

bool CachedLayer::_fits(const QTransform &to_device) const {
    const QTransform &made = _made_for;
    return !_image.isNull() && to_device.m11() == made.m11() && to_device.m12() == made.m12() &&
           to_device.m21() == made.m21() && to_device.m22() == made.m22() &&
           to_device.m13() == made.m13() && to_device.m23() == made.m23() &&
           to_device.m33() == made.m33() && whole(to_device.dx() - made.dx()) &&
           whole(to_device.dy() - made.dy());
}

void CachedLayer::_make(const QTransform &to_device, const QRect &area, const QColor &background,
                        const Drawing &draw) {
    const QRect pixels = to_device.mapRect(QRectF(area)).toAlignedRect();
    // Opaque, so that copying it onto the canvas is a plain copy of pixels.
    _image = QImage(pixels.size(), QImage::Format_RGB32);
    _image.fill(background);
    QPainter painter(&_image);
    painter.setTransform(to_device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
    draw(painter);
    _made_for = to_device;
    _origin = pixels.topLeft();
}
