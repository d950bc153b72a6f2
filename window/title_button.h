// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>
#include <QColor>

class QAction;

// A flat text button of the title bar that shows one of the window's actions: its short text
// (QAction::iconText), its tooltip, which a screen reader reads after the button's name too, and
// for a checkable action, as a switch, whether it is on. A click triggers the action, and so
// does a screen reader's switch, which comes without a click. Plain text on the window colour,
// with the active look (`surface_alt` behind `gold_light` text) only while it is held down.
class TitleButton : public QAbstractButton {
    Q_OBJECT
  public:
    TitleButton(QAction *action, const QColor &foreground, int width_in_chars, QWidget *parent);

    // The fixed size of a title button `width_in_chars` average characters of its font wide.
    static QSize size_for(int width_in_chars);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void _follow_action();
    void _switched(bool on);

    QAction *_action;
    QColor _foreground;
};
