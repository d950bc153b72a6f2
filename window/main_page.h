// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class AmountBand;
class ProgressCanvas;
class TextVariable;

// The main page, built as it is made, top to bottom: the caption, the amount band, the status
// line that follows `status`, and the progress bar. The window tells the band and the bar what
// to show.
class MainPage : public QWidget {
    Q_OBJECT
  public:
    MainPage(TextVariable *status, QWidget *parent);

    AmountBand *amount_band() const { return _amount_band; }
    ProgressCanvas *progress_canvas() const { return _progress_canvas; }

  private:
    AmountBand *_amount_band;
    ProgressCanvas *_progress_canvas;
};
