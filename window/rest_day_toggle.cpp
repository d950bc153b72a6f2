// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/rest_day_toggle.h"

#include <QPainter>

#include "style/style.h"
#include "window/pixel_frame.h"

namespace {

// Room above and below the day's name, inside the frame.
constexpr int PADDING_Y = 6;
// How far in a focused lit day's fill begins: the frame, then a line of the field colour.
constexpr int FOCUSED_FILL_INSET = 2;

}  // namespace

RestDayToggle::RestDayToggle(const QString &label, const QString &name, QWidget *parent)
    : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(name);
    setCheckable(true);
    setFont(interface_font(TYPE_SIZES.field));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize RestDayToggle::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()), metrics.height() + 2 * PADDING_Y};
}

void RestDayToggle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor gold = qcolor(COLORS.gold);
    const bool lit = isChecked();
    paint_pixel_frame(painter, rect(), lit || hasFocus() ? gold : qcolor(COLORS.border),
                      qcolor(COLORS.input));
    if (lit) {
        const int inset = hasFocus() ? FOCUSED_FILL_INSET : 0;
        paint_pixel_frame(painter, rect().adjusted(inset, inset, -inset, -inset), gold, gold);
    }
    painter.setPen(qcolor(lit ? COLORS.window : COLORS.muted));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
