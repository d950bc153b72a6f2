// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

class QAction;

// The window's title bar: the title, which drags the window, and the buttons that show the
// window's page, pin and quit actions. It handles its own pointer input and says where the user
// dragged the window to; the window moves.
class TitleBar : public QWidget {
    Q_OBJECT
  public:
    TitleBar(QAction *page, QAction *pin, QAction *quit, QWidget *parent);

    // The part of the bar that drags the window, in window coordinates: the whole bar left of
    // its buttons, which take a press for themselves.
    static QRect grip();

    // Below the title, on the screen: where a menu opened from the keyboard stands.
    QPoint below_title() const;

  signals:
    // The window's top-left corner should follow the pointer to here.
    void dragged_to(QPoint top_left);
    void drag_finished();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void _start_drag(QMouseEvent *event);

    struct DragOrigin {
        QPoint pointer;  // on the screen, at the press
        QPoint window;   // top-left corner, at the press
    };
    std::optional<DragOrigin> _drag_origin;
};
