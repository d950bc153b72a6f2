// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWindow;
class QWidget;
class WindowOcclusion;

// Whether anybody can see the window. Qt knows when it is not exposed: minimised, on another
// desktop, hidden. The platform knows when it is exposed but cannot be seen all the same: covered
// whole by other windows, behind a locked screen, in a session switched away, on a display that
// is off. Until the window is first exposed it counts as seen, so that a widget that was never
// shown behaves as one on the screen.
class WindowSight : public QObject {
    Q_OBJECT
  public:
    explicit WindowSight(QWidget *window);

    bool seen() const { return _seen; }

  signals:
    // Said before anything of the window is painted again, so that what it shows can be brought
    // up to date first.
    void seen_changed(bool seen);
    // The window was exposed and paints what shows of it right after this.
    void exposed();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void _follow(QWindow *window);
    void _watch();
    void _update();

    QWidget *_widget;
    QWindow *_window = nullptr;
    WindowOcclusion *_occlusion = nullptr;
    bool _exposed = true;
    bool _seen = true;
};
