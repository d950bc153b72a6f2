// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_corners.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "platform/rounded_corners.h"

namespace {

// The corner shape waits until the window system has the window at its size.
constexpr int CORNERS_AFTER_START_MS = 80;
constexpr int CORNERS_AFTER_PAGE_SWITCH_MS = 30;

}  // namespace

WindowCorners::WindowCorners(QWidget *window) : QObject(window), _window(window) {
    QTimer::singleShot(CORNERS_AFTER_START_MS, this, &WindowCorners::_apply_rounded_window);
}

void WindowCorners::follow_resize() {
    QTimer::singleShot(CORNERS_AFTER_PAGE_SWITCH_MS, this, &WindowCorners::_apply_rounded_window);
}

void WindowCorners::_apply_rounded_window() {
    const auto functions = load_corner_functions();
    if (!functions) {
        return;
    }
    // A size set a moment ago by a page switch must be in force before it is measured.
    QCoreApplication::sendPostedEvents();
    round_window_corners(reinterpret_cast<void *>(_window->winId()), _window->devicePixelRatioF(),
                         *functions);
}
