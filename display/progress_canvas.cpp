#include "progress_canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "style.h"

ProgressCanvas::ProgressCanvas(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
}

void ProgressCanvas::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), qcolor(COLORS.window));
}
