// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/settings_field.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>

#include "style/menu_style.h"
#include "style/style.h"
#include "window/pixel_frame.h"

namespace {

// Switches QLineEdit's own caret off; the field draws a caret of its colour instead.
class NoCaretStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override {
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

SettingsField::SettingsField(const QColor &caret, QWidget *parent)
    : QLineEdit(parent),
      _caret(caret),
      _line(qcolor(COLORS.border)),
      _focused_line(qcolor(COLORS.gold)),
      _background(qcolor(COLORS.input)) {
    // setStyle() doesn't take ownership, so the field becomes the style's parent and deletes it.
    auto *style = new NoCaretStyle;
    style->setParent(this);
    setStyle(style);
    setStyleSheet(field_style_sheet());
    setFont(interface_font(TYPE_SIZES.field));
}

void SettingsField::paintEvent(QPaintEvent *event) {
    {
        // The inner scope ends this painter before QLineEdit opens its own on the same widget.
        QPainter painter(this);
        paint_pixel_frame(painter, rect(), hasFocus() ? _focused_line : _line, _background);
    }
    QLineEdit::paintEvent(event);
    // The caret shows only with focus and no selection.
    if (!hasFocus() || hasSelectedText()) {
        return;
    }
    // cursorRect() spans five pixels either side of the caret position.
    const QRect around = cursorRect();
    QPainter painter(this);
    painter.fillRect(QRect(around.left() + 5, around.top(), 1, around.height()), _caret);
}

// As QLineEdit opens it, in the widget's own look.
void SettingsField::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    wear_menu_style(menu);
    menu->popup(event->globalPos());
}
