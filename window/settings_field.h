// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QLineEdit>

// A settings field in the flat field style, with a caret in its own colour: QLineEdit draws
// the caret in the text colour, so the field hides that one and paints its own. The field
// paints its frame and background itself too, so that the line lies on whole device pixels at
// any scale factor; the style sheet gives the text, the metrics and the selection. Its own edit
// menu (Qt's, in Chinese from Qt's translations) wears the window menu's style.
class SettingsField : public QLineEdit {
    Q_OBJECT
  public:
    SettingsField(const QColor &caret, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    QColor _caret;
    QColor _line;
    QColor _focused_line;
    QColor _background;
};
