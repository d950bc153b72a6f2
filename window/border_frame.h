// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFrame>

// A frame filled with one colour inside a 1-px line of another (whole device pixels wide at any
// scale factor); its children lie within the line.
class BorderFrame : public QFrame {
    Q_OBJECT
  public:
    BorderFrame(const QColor &background, const QColor &line, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor _background;
    QColor _line;
};
