// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_sight.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

#include "platform/window_occlusion.h"

WindowSight::WindowSight(QWidget *window) : QObject(window), _widget(window) {
    _widget->installEventFilter(this);
}

// Qt makes the native window when the widget is first shown, and again should the widget ever
// need a new one, in a new QWindow or in the same.
bool WindowSight::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _widget && event->type() == QEvent::Show && _widget->windowHandle() != _window) {
        _follow(_widget->windowHandle());
    } else if (watched == _window && event->type() == QEvent::PlatformSurface &&
               static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceCreated) {
        _watch();
    } else if (watched == _window && event->type() == QEvent::Expose) {
        // Seen before the window handles the event: its exposure paints at once.
        _exposed = _window->isExposed();
        _update();
        if (_exposed) {
            emit exposed();
        }
    }
    return false;
}

void WindowSight::_follow(QWindow *window) {
    if (_window) {
        _window->removeEventFilter(this);
    }
    _window = window;
    _window->installEventFilter(this);
    _watch();
}

// Nothing is known to cover a new native window: until the system tells otherwise, it counts as
// seen whenever Qt has it exposed.
void WindowSight::_watch() {
    delete _occlusion;
    _occlusion = new WindowOcclusion(_window, this);
    connect(_occlusion, &WindowOcclusion::changed, this, &WindowSight::_update);
    _update();
}

void WindowSight::_update() {
    const bool seen = _exposed && !(_occlusion && _occlusion->occluded());
    if (seen != _seen) {
        _seen = seen;
        emit seen_changed(seen);
    }
}
