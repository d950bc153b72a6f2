#include "progress_canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "style.h"

namespace {

// The round ends reach half the width beyond the end points; antialiasing one pixel more.
QRect line_box(const LineItem &item) {
    const double reach = item.width / 2;
    return QRectF(item.line.p1(), item.line.p2())
        .normalized()
        .adjusted(-reach, -reach, reach, reach)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

}  // namespace

ProgressCanvas::ProgressCanvas(QWidget *parent)
    : QWidget(parent), _background(qcolor(COLORS.window)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
}

LineHandle ProgressCanvas::create_line(const QLineF &line, const QColor &fill, double width) {
    _lines.push_back({line, fill, width, true});
    _line_paints.push_back(
        {line_box(_lines.back()), QPen(fill, width, Qt::SolidLine, Qt::RoundCap)});
    update(_line_paints.back().dirty);
    return {_lines.size() - 1};
}

void ProgressCanvas::move_line(LineHandle handle, const QLineF &line) {
    LineItem &item = _lines[handle.index];
    if (item.line == line) {
        return;
    }
    item.line = line;
    LinePaint &paint = _line_paints[handle.index];
    const QRect before = paint.dirty;
    paint.dirty = line_box(item);
    if (item.visible) {
        update(before.united(paint.dirty));
    }
}

void ProgressCanvas::set_line_visible(LineHandle handle, bool visible) {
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
    emit resized();
}
