// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPen>
#include <QWidget>
#include <vector>

#include "display/canvas_items.h"
#include "display/canvas_reading.h"
#include "display/progress_rules.h"

// The 8-px band under the status line that shows the elapsed share of the shift: a dark-gold
// track with round ends and a gold fill over it, placed by the progress rules, and placed again
// whenever the canvas changes size. It repaints only where a line changes on screen, so the
// refresh may show the progress four times a second for nothing: during a shift the fill grows
// by a few thousandths of a pixel per refresh, which shows only every few seconds.
class ProgressCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int HEIGHT = 8;

    explicit ProgressCanvas(QWidget *parent);

    // The elapsed share, from 0 to 1: the fill runs that far along the track, and is hidden
    // while nothing has elapsed. A screen reader reads it in percent and as `text` says it.
    void show_progress(double progress, const QString &text);

    // The track, then the fill above it.
    const std::vector<LineItem> &lines() const { return _lines; }

    // The canvas's place on the device pixels of its window.
    display::PixelGrid pixel_grid() const;

    // What a screen reader reads for the bar: the share in percent, and as text.
    CanvasReading *reading() const { return _reading; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    struct LinePaint {
        QRect dirty;
        QLineF shown;  // the line as last sent to the screen
        QPen pen;
    };

    LineHandle _create_line(const QLineF &line, const QColor &fill);
    void _move_line(LineHandle handle, const QLineF &line);
    void _set_line_visible(LineHandle handle, bool visible);
    bool _same_on_screen(const QLineF &a, const QLineF &b) const;
    void _draw_progress();

    std::vector<LineItem> _lines;
    std::vector<LinePaint> _line_paints;
    QColor _background;
    double _progress = 0.0;
    LineHandle progress_track;
    LineHandle progress_fill;
    CanvasReading *_reading;
};
