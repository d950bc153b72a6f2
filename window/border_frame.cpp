#include "window/border_frame.h"

#include <QPainter>

BorderFrame::BorderFrame(const QColor &background, const QColor &line, QWidget *parent)
    : QFrame(parent), _background(background), _line(line) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContentsMargins(1, 1, 1, 1);
}

void BorderFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), _line);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), _background);
}
