// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>

// One weekday's switch on the settings page: a small box with the day's one-character name,
// lit in `gold` while the day is a rest day. Its frame is `gold` while it has the focus, as a
// field's is; a lit day with the focus keeps a line of `input` between its frame and its fill.
// A screen reader reads it as a check box under its full name.
class RestDayToggle : public QAbstractButton {
    Q_OBJECT
  public:
    RestDayToggle(const QString &label, const QString &name, QWidget *parent);

    // As high as the settings fields' text with room around it; the row gives the width.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
};
