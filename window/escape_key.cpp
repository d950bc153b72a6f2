// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/escape_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// X starts repeating a held key after 660 ms unless the user shortened that; no one sets it this
// short, and a tap is released at a later time stamp than the next press anyway.
constexpr quint64 SHORTEST_REPEAT_DELAY_MS = 100;

}  // namespace

EscapeKey::EscapeKey(QWidget *window) : QObject(window), _window(window) {
    qApp->installEventFilter(this);
}

bool EscapeKey::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) {
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        _down = false;
        _released_at = key->timestamp();
        return false;
    }
    const bool repeat = key->isAutoRepeat() || _down ||
                        (key->timestamp() == _released_at &&
                         _released_at - _down_since >= SHORTEST_REPEAT_DELAY_MS);
    _down = true;
    if (!repeat) {
        _down_since = key->timestamp();
    }
    // A press in another window, the open menu's, is that window's own.
    if (static_cast<QWidget *>(watched)->window() != _window) {
        return false;
    }
    if (!repeat) {
        emit pressed();
    }
    return true;
}
