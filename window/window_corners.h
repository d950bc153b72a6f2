// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

// The window's rounded corners, where the system draws them (Windows 11, or a window region on
// older Windows): asked for a moment after the start and after each change of the window's size,
// once the window system has the window at that size. Elsewhere nothing is loaded and the corners
// stay square.
class WindowCorners : public QObject {
    Q_OBJECT
  public:
    // Asks for the first shape a moment after the window's start.
    explicit WindowCorners(QWidget *window);

    // The window changes size (a page switch): the shape follows.
    void follow_resize();

  private:
    void _apply_rounded_window();

    QWidget *_window;
};
