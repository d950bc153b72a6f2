#include "amount_canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "style.h"

AmountCanvas::AmountCanvas(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(HEIGHT);
}

void AmountCanvas::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), qcolor(COLORS.window));
}
