// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "display/amount_band.h"

#include <QMouseEvent>

#include "display/amount_rules.h"
#include "style/style.h"

AmountBand::AmountBand(const QString &amount, const QString &caption, QWidget *parent)
    : QWidget(parent), _canvas(new AmountCanvas(this)), _caption(caption), _earned_text(amount) {
    _canvas->setObjectName(QStringLiteral("amount_canvas"));
    setFixedHeight(AmountCanvas::HEIGHT);
    reading()->set(_caption + QLatin1Char(' ') + amount);
    // All items start at the origin; the canvas's first resize centres them.
    const QFont font = money_font(display::amount_font_size(amount));
    for (TextHandle &glow : glow_items) {
        glow = _canvas->create_text({}, amount, font, qcolor(COLORS.gold_deep));
    }
    amount_item = _canvas->create_text({}, amount, font, qcolor(COLORS.gold));
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        const display::SparkleSpec &row = display::sparkle_specs[i];
        sparkle_items[i] = {
            _canvas->create_polygon(display::_star_points(0, 0, row.size), qcolor(COLORS.gold)),
            row,
        };
    }
}

void AmountBand::show_amount(const QString &text) {
    if (text == _earned_text) {
        return;
    }
    _earned_text = text;
    reading()->set(_caption + QLatin1Char(' ') + text);
    const QFont font = money_font(display::amount_font_size(text));
    for (const TextHandle glow : glow_items) {
        _canvas->set_text(glow, text, font);
    }
    _canvas->set_text(amount_item, text, font);
    _canvas->show_changes();
}

void AmountBand::show_frame(std::int64_t tick) {
    _frame = tick;
    _canvas->set_text_fill(amount_item, qcolor(display::amount_shade(display::shimmer_at(tick))));
    const double center_x = display::amount_center_x(width());
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        const display::SparkleState state = _sparkle_state(i, center_x);
        _place_sparkle(i, state);
        _canvas->set_polygon_style(sparkle_items[i].polygon,
                                   qcolor(display::sparkle_palette[state.colour_index]),
                                   state.visible);
    }
    _canvas->show_changes();
}

// A double click on the amount asks for the settings, as the page button does.
void AmountBand::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit double_clicked();
}

void AmountBand::resizeEvent(QResizeEvent *) {
    _canvas->setGeometry(rect());
    _layout_amount_canvas();
}

// The texts are anchored at their centres, so a new text alone never needs this.
void AmountBand::_layout_amount_canvas() {
    const double center_x = display::amount_center_x(width());
    for (std::size_t k = 0; k < glow_items.size(); ++k) {
        const display::GlowOffset offset = display::GLOW_OFFSETS[k];
        _canvas->move_text(glow_items[k],
                           {center_x + offset.dx, display::AMOUNT_CENTER_Y + offset.dy});
    }
    _canvas->move_text(amount_item, {center_x, display::AMOUNT_CENTER_Y});
    for (const SparkleItem &sparkle : sparkle_items) {
        _canvas->set_polygon_reach(sparkle.polygon, display::sparkle_reach(sparkle.row, center_x));
    }
    _position_sparkles(center_x);
    _canvas->show_changes();
}

// Places the stars of the frame shown without showing a new one: a resize between two frames
// shows the same stars at the new centre, in their colours.
void AmountBand::_position_sparkles(double center_x) {
    for (std::size_t i = 0; i < sparkle_items.size(); ++i) {
        _place_sparkle(i, _sparkle_state(i, center_x));
    }
}

display::SparkleState AmountBand::_sparkle_state(std::size_t index, double center_x) const {
    return display::sparkle_state(sparkle_items[index].row, index, _frame, center_x);
}

void AmountBand::_place_sparkle(std::size_t index, const display::SparkleState &state) {
    _canvas->set_polygon_points(sparkle_items[index].polygon,
                                display::_star_points(state.x, state.y, state.size));
}
