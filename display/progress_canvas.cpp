#include "display/progress_canvas.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "display/canvas_accessibility.h"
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

}  // namespace

ProgressCanvas::ProgressCanvas(QWidget *parent)
    : QWidget(parent), _background(qcolor(COLORS.window)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
    install_canvas_accessibility();
    // The fill is created above the track. Both are placed for the canvas's width now and
    // again at every resize; nothing has elapsed yet, so the fill is hidden.
    const QLineF track = display::progress_lines(width(), _progress).track;
    progress_track = _create_line(track, qcolor(COLORS.gold_deep));
    progress_fill = _create_line(QLineF(track.p1(), track.p1()), qcolor(COLORS.gold));
    _draw_progress();
}

void ProgressCanvas::show_progress(double progress) {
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

void ProgressCanvas::set_reading(double percent, const QString &text) {
    _reading_percent = percent;
    _reading_text = text;
}

double ProgressCanvas::reading_percent_now() {
    emit reading_wanted();
    return _reading_percent;
}

const QString &ProgressCanvas::reading_text_now() {
    emit reading_wanted();
    return _reading_text;
}

void ProgressCanvas::announce_reading() {
    QAccessibleValueChangeEvent event(this, _reading_percent);
    QAccessible::updateAccessibility(&event);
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
