#include "window/title_button.h"

#include <QPainter>

#include "style/style.h"

namespace {

QFont button_font() {
    return interface_font(9);
}

}  // namespace

TitleButton::TitleButton(const QString &text, const QColor &foreground, int width_in_chars,
                         QWidget *parent)
    : QAbstractButton(parent), _foreground(foreground) {
    setText(text);
    setFont(button_font());
    setCursor(Qt::PointingHandCursor);
    // For the mouse alone: with the focus, Space would press the button, and × would be the
    // first to get it when the window is shown or a focused field is hidden.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size_for(width_in_chars));
}

QSize TitleButton::size_for(int width_in_chars) {
    // Width counts average characters of the button's own font, as "0" is measured.
    const QFontMetrics metrics(button_font());
    return {width_in_chars * metrics.horizontalAdvance(QLatin1Char('0')) + 4, metrics.height() + 8};
}

void TitleButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool active = isDown();
    painter.fillRect(rect(), qcolor(active ? COLORS.surface_alt : COLORS.window));
    painter.setPen(active ? qcolor(COLORS.gold_light) : _foreground);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
