// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/window_occlusion.h"

#include <QWindow>

// Remembers the native window's id, then starts the watch for it.
WindowOcclusion::WindowOcclusion(QWindow *window, QObject *parent)
    : QObject(parent), _window(window->winId()) {
    _ask_for_events();
}

// With the session away already, the display going off sets its flag but emits nothing.
void WindowOcclusion::_set(bool WindowOcclusion::*reason, bool value) {
    const bool before = occluded();
    this->*reason = value;
    if (occluded() != before) {
        emit changed(occluded());
    }
}
