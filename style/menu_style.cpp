// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "style/menu_style.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

#include "style/style.h"

namespace {

// Lays out and paints popup menus through Qt's style hooks. QMenu first asks `pixelMetric` and
// `sizeFromContents` for margins and entry sizes, then paints panel, entries and frame through
// `drawPrimitive` and `drawControl`. Both halves share the constants below, so changing a width
// here moves the painting and the reserved room together. Separators and normal entries are
// handled here, and other kinds of element, metric or entry go on to the Fusion base style.
constexpr int CHECK_COLUMN = 28;  // left of the text, where the check mark stands
constexpr int CHECK_SIZE = 10;
constexpr int RIGHT_PADDING = 22;
constexpr int ITEM_PADDING = 7;   // above and below the text
constexpr int PANEL_PADDING = 4;  // between the frame and the first and last entry
constexpr int SEPARATOR_HEIGHT = 9;
constexpr int BOX_SIZE = 12;  // the box of a check entry, around its mark
constexpr int KEYS_GAP = 24;  // between an entry's text and its keys

// The empty box that tells a check entry from a command, whether or not it is ticked.
void draw_box(QPainter *painter, const QRect &column) {
    // With a column starting at x = 0 and 28 wide, the integer centre is 13, so the box covers x =
    // 8 to 19.
    QRect box(0, 0, BOX_SIZE, BOX_SIZE);
    box.moveCenter(column.center());
    painter->setPen(qcolor(COLORS.border));
    painter->setBrush(Qt::NoBrush);
    // A 1-px outline reaches one pixel past the rectangle's width and height, so the rectangle is
    // shrunk by one to keep the drawn box at BOX_SIZE.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
}

// Strokes three points given as fractions of CHECK_SIZE, centred in the column: with the column at
// x = 0 the origin is 14 - 5 = 9, and the tick runs from x = 10 to 18.5. It leaves the pen and
// antialiasing changed, so the caller must save and restore the painter.
void draw_check(QPainter *painter, const QRect &column) {
    const QRectF box(0, 0, CHECK_SIZE, CHECK_SIZE);
    const QPointF origin = QRectF(column).center() - box.center();
    QPainterPath tick;
    tick.moveTo(origin + QPointF(0.1 * CHECK_SIZE, 0.55 * CHECK_SIZE));
    tick.lineTo(origin + QPointF(0.4 * CHECK_SIZE, 0.85 * CHECK_SIZE));
    tick.lineTo(origin + QPointF(0.95 * CHECK_SIZE, 0.2 * CHECK_SIZE));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(qcolor(COLORS.gold), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
}

}  // namespace

// Fusion underneath, the same everywhere, for whatever this style leaves to it.
MenuStyle::MenuStyle() : QProxyStyle(QStringLiteral("Fusion")) {
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const {
    switch (element) {
        case PE_PanelMenu:
            painter->fillRect(option->rect, qcolor(COLORS.window));
            break;
        case PE_FrameMenu:
            // The pen and brush are put back afterwards, since the same painter goes on to serve
            // the menu's other drawing.
            painter->save();
            painter->setPen(qcolor(COLORS.border));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            break;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            break;
    }
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const {
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, qcolor(COLORS.window));
        return;
    }
    // The cast gives null for a null option or one of another type, hence the tests of `item`
    // before its fields are read.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(item->rect, qcolor(COLORS.window));
        // With SEPARATOR_HEIGHT at 9 and the top at 0, the centre is y = 4: four rows above the
        // line and four below.
        const int middle = item->rect.center().y();
        painter->fillRect(QRect(item->rect.left() + ITEM_PADDING, middle,
                                item->rect.width() - 2 * ITEM_PADDING, 1),
                          qcolor(COLORS.border));
        return;
    }
    if (element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Normal) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = item->state.testFlag(State_Enabled);
    // A disabled entry gets no highlight even when the menu marks it as the current one.
    const bool selected = enabled && item->state.testFlag(State_Selected);
    painter->save();
    painter->fillRect(item->rect, qcolor(selected ? COLORS.surface_alt : COLORS.window));
    // Moves the right edge so that CHECK_COLUMN pixels remain: for an entry 200 wide at x = 0 it
    // shifts by 28 - 200 = -172, from 199 to 27.
    const QRect check_column = item->rect.adjusted(0, 0, CHECK_COLUMN - item->rect.width(), 0);
    // The box goes before the tick, because `draw_check` turns antialiasing on, which would blur
    // the box's 1-px lines.
    if (item->checkType != QStyleOptionMenuItem::NotCheckable) {
        draw_box(painter, check_column);
    }
    if (item->checked) {
        draw_check(painter, check_column);
    }
    // A field's edit menu gives each entry its keys after a tab: "&Copy\tCtrl+C".
    const QString label = item->text.section(QLatin1Char('\t'), 0, 0);
    // Takes everything after the first tab, and is empty for an entry without one.
    const QString keys = item->text.section(QLatin1Char('\t'), 1);
    const QRect text_area = item->rect.adjusted(CHECK_COLUMN, 0, -RIGHT_PADDING, 0);
    // The option's own font, the one the menu measures the text with, so that the text fits the
    // width reserved for it.
    painter->setFont(item->font);
    painter->setPen(qcolor(!enabled ? COLORS.muted : selected ? COLORS.gold_light : COLORS.text));
    painter->drawText(text_area,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                      label);
    if (!keys.isEmpty()) {
        painter->setPen(qcolor(COLORS.muted));
        // Drawn without TextShowMnemonic, so an ampersand in the keys shows as itself, whereas in
        // the label it marks the underlined letter.
        painter->drawText(text_area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, keys);
    }
    painter->restore();
}

int MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                           const QWidget *widget) const {
    switch (metric) {
        case PM_MenuPanelWidth:
            // The room for the 1-px frame that `drawPrimitive` draws. A thicker frame there needs
            // the same number here.
            return 1;
        case PM_MenuHMargin:
            // No side margin, so an entry's highlight reaches the frame on both sides.
            return 0;
        case PM_MenuVMargin:
            return PANEL_PADDING;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator) {
        return {size.width(), SEPARATOR_HEIGHT};
    }
    if (type != CT_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Normal) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // `size` is the text's own size in the menu's font, without the keys, for which the menu
    // adds the room of the widest.
    const int keys_gap = item->text.contains(QLatin1Char('\t')) ? KEYS_GAP : 0;
    // A text 80 by 16 without keys gives 28 + 80 + 0 + 22 = 130 by 16 + 14 = 30. With a tab the
    // width is 154, before the menu adds its keys column.
    return {CHECK_COLUMN + size.width() + keys_gap + RIGHT_PADDING,
            size.height() + 2 * ITEM_PADDING};
}

// QWidget::setStyle does not take ownership, so the parent link is what frees the style with the
// menu. A second call on the same menu adds another style, and the earlier one stays until the
// menu goes.
void wear_menu_style(QMenu *menu) {
    auto *style = new MenuStyle;
    style->setParent(menu);
    menu->setStyle(style);
    menu->setFont(interface_font(TYPE_SIZES.caption));
}
