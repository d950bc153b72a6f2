// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/title_button.h"

#include <QAction>
#include <QPainter>

#include "style/style.h"

namespace {

// Room around the text: 2 px on either side, 4 px above and below.
constexpr int PADDING_X = 2;
constexpr int PADDING_Y = 4;

QFont button_font() {
    return interface_font(TYPE_SIZES.caption);
}

}  // namespace

TitleButton::TitleButton(QAction *action, const QColor &foreground, int width_in_chars,
                         QWidget *parent)
    : QAbstractButton(parent), _action(action), _foreground(foreground) {
    setFont(button_font());
    setCursor(Qt::PointingHandCursor);
    // For the mouse alone: with the focus, Space would press the button, and × would be the
    // first to get it when the window is shown or a focused field is hidden.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size_for(width_in_chars));
    _follow_action();
    connect(_action, &QAction::changed, this, &TitleButton::_follow_action);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!isCheckable()) {
            _action->trigger();
        }
    });
    connect(this, &QAbstractButton::toggled, this, &TitleButton::_switched);
}

QSize TitleButton::size_for(int width_in_chars) {
    // Width counts average characters of the button's own font, as "0" is measured.
    const QFontMetrics metrics(button_font());
    return {width_in_chars * metrics.horizontalAdvance(QLatin1Char('0')) + 2 * PADDING_X,
            metrics.height() + 2 * PADDING_Y};
}

void TitleButton::_follow_action() {
    setText(_action->iconText());
    setToolTip(_action->toolTip());
    setAccessibleDescription(_action->toolTip());
    setEnabled(_action->isEnabled());
    setCheckable(_action->isCheckable());
    setChecked(_action->isChecked());
}

// A click switches the button first, a screen reader switches it alone: either way the action
// follows, unless the button only caught up with the action.
void TitleButton::_switched(bool on) {
    if (on != _action->isChecked()) {
        _action->trigger();
    }
}

void TitleButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const bool active = isDown();
    painter.fillRect(rect(), qcolor(active ? COLORS.surface_alt : COLORS.window));
    // A command that cannot be used here stays in its place, dimmed.
    painter.setPen(active        ? qcolor(COLORS.gold_light)
                   : isEnabled() ? _foreground
                                 : qcolor(COLORS.border));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
