// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/title_bar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include "platform/display_server.h"
#include "style/style.h"
#include "window/page_layout.h"
#include "window/texts.h"
#include "window/title_button.h"
#include "window/window_geometry.h"

namespace {

// The title stands 7 px in; the buttons stand at the bar's right end, 3 px apart: page and pin
// 5 average characters wide, close 3.
constexpr int TITLE_INDENT = 7;
constexpr int TITLE_BUTTON_GAP = 3;
constexpr int PAGE_BUTTON_CHARS = 5;
constexpr int PIN_BUTTON_CHARS = 5;
constexpr int CLOSE_BUTTON_CHARS = 3;

}  // namespace

TitleBar::TitleBar(QAction *page, QAction *pin, QAction *quit, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titlebar"));
    setFixedHeight(TITLE_BAR_HEIGHT);
    auto *row = row_of(this);
    auto *title = make_label(texts::APP_NAME, COLORS.text, interface_font(TYPE_SIZES.title, true),
                             this, "title_label");
    // The title is part of the grip: a press on it is the bar's own.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addSpacing(TITLE_INDENT);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);

    const auto button = [this](QAction *action, const char *name, std::string_view foreground,
                               int width_in_chars) {
        auto *made = new TitleButton(action, qcolor(foreground), width_in_chars, this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    auto *page_button = button(page, "page_button", COLORS.gold, PAGE_BUTTON_CHARS);
    auto *pin_button = button(pin, "pin_button", COLORS.muted, PIN_BUTTON_CHARS);
    auto *close_button = button(quit, "close_button", COLORS.danger, CLOSE_BUTTON_CHARS);
    // A screen reader reads the pin button by what it switches, and whether that is on, rather
    // than by a label that names the state alone; and × by its word.
    pin_button->setAccessibleName(texts::PIN_NAME);
    close_button->setAccessibleName(texts::CLOSE_NAME);
    for (TitleButton *left_of_close : {page_button, pin_button}) {
        row->addWidget(left_of_close, 0, Qt::AlignVCenter);
        row->addSpacing(TITLE_BUTTON_GAP);
    }
    row->addWidget(close_button, 0, Qt::AlignVCenter);
}

QRect TitleBar::grip() {
    const int buttons = TitleButton::size_for(PAGE_BUTTON_CHARS).width() +
                        TitleButton::size_for(PIN_BUTTON_CHARS).width() +
                        TitleButton::size_for(CLOSE_BUTTON_CHARS).width() + 2 * TITLE_BUTTON_GAP;
    return {TITLE_BAR_LEFT, TITLE_BAR_TOP, TITLE_BAR_WIDTH - buttons, TITLE_BAR_HEIGHT};
}

QPoint TitleBar::below_title() const {
    return mapToGlobal(QPoint(TITLE_INDENT, height()));
}

void TitleBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        _start_drag(event);
    }
}

// Qt sends the second press of a double click as a double click; it starts a drag too.
void TitleBar::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

// The window follows the pointer by exactly the distance it moved since the press; the
// pointer stays grabbed while the button is held, so a fast drag cannot lose the window.
void TitleBar::mouseMoveEvent(QMouseEvent *event) {
    if (_drag_origin && event->buttons().testFlag(Qt::LeftButton)) {
        emit dragged_to(_drag_origin->window +
                        (event->globalPosition().toPoint() - _drag_origin->pointer));
    }
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        _drag_origin.reset();
        emit drag_finished();
    }
}

void TitleBar::_start_drag(QMouseEvent *event) {
    // Where the window cannot place itself, the compositor moves it, and nobody learns where to.
    if (!windows_can_place_themselves()) {
        window()->windowHandle()->startSystemMove();
        return;
    }
    _drag_origin = DragOrigin{event->globalPosition().toPoint(), window()->pos()};
}
