#include "title_button.h"

#include <QPainter>

#include "style.h"

TitleButton::TitleButton(const QString &text, const QColor &foreground, int width_in_chars,
                         QWidget *parent)
    : QAbstractButton(parent), _foreground(foreground) {
    setText(text);
    setFont(interface_font(9));
    setCursor(Qt::PointingHandCursor);
    // For the mouse alone: with the focus, Space would press the button, and × would be the
    // first to get it when the window is shown or a focused field is hidden.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Width counts average characters of the button's own font, as "0" is measured.
    const QFontMetrics metrics(font());
    setFixedSize(width_in_chars * metrics.horizontalAdvance(QLatin1Char('0')) + 4,
                 metrics.height() + 8);
}

void TitleButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool active = isDown();
    painter.fillRect(rect(), qcolor(active ? COLORS.surface_alt : COLORS.window));
    painter.setPen(active ? qcolor(COLORS.gold_light) : _foreground);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
