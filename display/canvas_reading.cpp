// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/canvas_reading.h"

#include <QAccessible>
#include <QWidget>

// Stores a reading, lets its owner refresh it on request, and raises the matching accessibility
// event.
CanvasReading::CanvasReading(Announces announces, QWidget *canvas)
    : QObject(canvas), _canvas(canvas), _announces(announces) {
}

void CanvasReading::set(const QString &text, double value) {
    _text = text;
    _value = value;
}

const CanvasReading &CanvasReading::now() {
    // Slots connected directly run before emit returns, so a set() made there reaches the caller.
    emit wanted();
    return *this;
}

void CanvasReading::announce() {
    if (_announces == Announces::value) {
        QAccessibleValueChangeEvent event(_canvas, _value);
        QAccessible::updateAccessibility(&event);
        return;
    }
    // Unlike the value event, this one carries no new text.
    QAccessibleEvent event(_canvas, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
