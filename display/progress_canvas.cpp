// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/progress_canvas.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "style/style.h"

namespace {

// The round ends reach half the width beyond the end points; antialiasing one pixel more.
QRect line_box(const QLineF &line, double width) {
    const double reach = width / 2;
    return QRectF(line.p1(), line.p2())
        .normalized()
        .adjusted(-reach, -reach, reach, reach)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// The rasteriser places edges on a grid of 1/64 device pixel: finer moves change no pixel.
constexpr double RASTER_STEPS_PER_PIXEL = 64;

// The bar reads as a progress indicator: its name, the share in percent and that share as the
// status line writes it. It cannot be set from outside.
class ProgressCanvasAccessibility : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ProgressCanvasAccessibility(ProgressCanvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return reading().text();
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return reading().value(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

  private:
    const CanvasReading &reading() const {
        return static_cast<ProgressCanvas *>(widget())->reading()->now();
    }
};

QAccessibleInterface *progress_canvas_interface(const QString &, QObject *object) {
    auto *canvas = qobject_cast<ProgressCanvas *>(object);
    return canvas ? new ProgressCanvasAccessibility(canvas) : nullptr;
}

}  // namespace

ProgressCanvas::ProgressCanvas(QWidget *parent)
    : QWidget(parent),
      _background(qcolor(COLORS.window)),
      _reading(new CanvasReading(CanvasReading::Announces::value, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
    // Qt asks for an element's interface only when a screen reader or a test looks at it.
    static const bool readable = [] {
        QAccessible::installFactory(progress_canvas_interface);
        return true;
    }();
    Q_UNUSED(readable);
    // The fill is created above the track. Both are placed for the canvas's width now and
    // again at every resize; nothing has elapsed yet, so the fill is hidden.
    const QLineF track = display::progress_lines(width(), _progress).track;
    progress_track = _create_line(track, qcolor(COLORS.gold_deep));
    progress_fill = _create_line(QLineF(track.p1(), track.p1()), qcolor(COLORS.gold));
    _draw_progress();
}

void ProgressCanvas::show_progress(double progress, const QString &text) {
    _reading->set(text, progress * 100.0);
    _progress = progress;
    _draw_progress();
}

void ProgressCanvas::_draw_progress() {
    const display::ProgressLines lines = display::progress_lines(width(), _progress, pixel_grid());
    _move_line(progress_track, lines.track);
    if (!lines.fill) {
        // The fill keeps its old length while hidden.
        _set_line_visible(progress_fill, false);
        return;
    }
    // Moved before it is shown, so an old length never reaches the screen.
    _move_line(progress_fill, *lines.fill);
    _set_line_visible(progress_fill, true);
}

LineHandle ProgressCanvas::_create_line(const QLineF &line, const QColor &fill) {
    const double width = display::PROGRESS_LINE_WIDTH;
    _lines.push_back({line, fill, width, true});
    _line_paints.push_back(
        {line_box(line, width), line, QPen(fill, width, Qt::SolidLine, Qt::RoundCap)});
    update(_line_paints.back().dirty);
    return {_lines.size() - 1};
}

void ProgressCanvas::_move_line(LineHandle handle, const QLineF &line) {
    LineItem &item = _lines[handle.index];
    item.line = line;
    LinePaint &paint = _line_paints[handle.index];
    if (_same_on_screen(paint.shown, line)) {
        return;
    }
    // A line that keeps its start changes only between its old and its new end.
    const QRect changed = paint.shown.p1() == line.p1()
                              ? line_box(QLineF(paint.shown.p2(), line.p2()), item.width)
                              : paint.dirty.united(line_box(line, item.width));
    paint.shown = line;
    paint.dirty = line_box(line, item.width);
    if (item.visible) {
        update(changed);
    }
}

bool ProgressCanvas::_same_on_screen(const QLineF &a, const QLineF &b) const {
    const double steps = RASTER_STEPS_PER_PIXEL * devicePixelRatioF();
    const auto step = [steps](double coordinate) { return std::llround(coordinate * steps); };
    return step(a.x1()) == step(b.x1()) && step(a.y1()) == step(b.y1()) &&
           step(a.x2()) == step(b.x2()) && step(a.y2()) == step(b.y2());
}

display::PixelGrid ProgressCanvas::pixel_grid() const {
    const double ratio = devicePixelRatioF();
    const QPoint at = mapTo(window(), QPoint(0, 0));
    return {.left = at.x() * ratio, .top = at.y() * ratio, .ratio = ratio};
}

void ProgressCanvas::_set_line_visible(LineHandle handle, bool visible) {
    LineItem &item = _lines[handle.index];
    if (item.visible == visible) {
        return;
    }
    item.visible = visible;
    update(_line_paints[handle.index].dirty);
}

void ProgressCanvas::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), _background);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (!_lines[i].visible || !event->region().intersects(_line_paints[i].dirty)) {
            continue;
        }
        painter.setPen(_line_paints[i].pen);
        painter.drawLine(_lines[i].line);
    }
}

void ProgressCanvas::resizeEvent(QResizeEvent *) {
    _draw_progress();
}
