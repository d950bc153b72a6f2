#include "window/border_frame.h"

#include <QPainter>

#include "window/pixel_frame.h"

BorderFrame::BorderFrame(const QColor &background, const QColor &line, QWidget *parent)
    : QFrame(parent), _background(background), _line(line) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContentsMargins(1, 1, 1, 1);
}

void BorderFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paint_pixel_frame(painter, rect(), _line, _background);
}
