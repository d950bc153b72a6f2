// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "display/amount_canvas.h"
#include "display/sparkle_rules.h"

// The amount earned today as the main page shows it: the amount over its eight dark glow copies,
// with six stars above them, on an amount canvas of its own that fills it. It applies the amount,
// shimmer and sparkle rules to the canvas's items itself, and keeps them centred when its width
// changes: the window only says which text and which frame, and hears of a double click.
class AmountBand : public QWidget {
    Q_OBJECT
  public:
    // `amount` is the first text shown; `caption` is what a screen reader reads before it.
    AmountBand(const QString &amount, const QString &caption, QWidget *parent);

    // Sets all nine texts to `text`, in its size step. The text already shown costs a comparison
    // and nothing else: the refresh brings one four times a second, and it seldom changes.
    void show_amount(const QString &text);
    const QString &amount_text() const { return _earned_text; }

    // What a screen reader reads for the band: the caption and the amount.
    CanvasReading *reading() const { return _canvas->reading(); }

    // Animation frame `tick`: the amount's shade, and the stars' place, size, colour and
    // visibility, each star's from one pulse.
    void show_frame(std::int64_t tick);

  signals:
    void double_clicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // A sparkle's polygon and the row of the sparkle table it follows.
    struct SparkleItem {
        PolygonHandle polygon;
        display::SparkleSpec row;
    };

    void _layout_amount_canvas();
    void _position_sparkles(double center_x);
    display::SparkleState _sparkle_state(std::size_t index, double center_x) const;
    void _place_sparkle(std::size_t index, const display::SparkleState &state);

    AmountCanvas *_canvas;
    QString _caption;
    QString _earned_text;
    std::int64_t _frame = 0;  // the frame shown
    std::array<TextHandle, 8> glow_items;
    TextHandle amount_item;
    std::array<SparkleItem, 6> sparkle_items;
};
