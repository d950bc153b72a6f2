#include "window/title_bar.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWindow>

#include "style/style.h"
#include "window/constants.h"
#include "window/texts.h"
#include "window/title_button.h"

namespace {

// Where the platform cannot place windows (native Wayland) the compositor has to move it.
bool can_place_windows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

TitleBar::TitleBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titlebar"));
    setFixedHeight(TITLE_BAR_HEIGHT);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *title = new QLabel(texts::APP_NAME, this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setFont(interface_font(10, true));
    QPalette colours = title->palette();
    colours.setColor(QPalette::WindowText, qcolor(COLORS.text));
    title->setPalette(colours);
    // The title is part of the grip: a press on it is the bar's own.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addSpacing(TITLE_INDENT);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);

    _page_button = _button(texts::OPEN_SETTINGS, "page_button", &TitleBar::page_clicked,
                           COLORS.gold, PAGE_BUTTON_CHARS);
    _pin_button = _button(texts::ON_TOP, "pin_button", &TitleBar::pin_clicked, COLORS.muted,
                          PIN_BUTTON_CHARS, true);
    auto *close_button = _button(texts::CLOSE, "close_button", &TitleBar::close_clicked,
                                 COLORS.danger, CLOSE_BUTTON_CHARS);
    close_button->setAccessibleName(texts::CLOSE_NAME);
    // A screen reader reads the pin button by what it switches, and whether that is on, rather
    // than by a label that names the state alone.
    _pin_button->setAccessibleName(texts::PIN_NAME);
    _describe(close_button, texts::CLOSE_TIP);
    show_page(false);
    for (TitleButton *button : {_page_button, _pin_button}) {
        row->addWidget(button, 0, Qt::AlignVCenter);
        row->addSpacing(TITLE_BUTTON_GAP);
    }
    row->addWidget(close_button, 0, Qt::AlignVCenter);
}

void TitleBar::show_page(bool settings_open) {
    _page_button->setText(settings_open ? texts::BACK : texts::OPEN_SETTINGS);
    _describe(_page_button, settings_open ? texts::BACK_TIP : texts::OPEN_SETTINGS_TIP);
}

// The label shows the state the window is in, which alone does not say what a click does.
void TitleBar::show_on_top(bool on_top) {
    _pin_button->setText(on_top ? texts::ON_TOP : texts::NOT_ON_TOP);
    // The window is told of the user's switches only.
    const QSignalBlocker quiet(_pin_button);
    _pin_button->setChecked(on_top);
    _describe(_pin_button, on_top ? texts::ON_TOP_TIP : texts::NOT_ON_TOP_TIP);
}

// What a click does: in a tooltip for the pointer, and in the description a screen reader reads
// after the button's name.
void TitleBar::_describe(TitleButton *button, const QString &click) {
    button->setToolTip(click);
    button->setAccessibleDescription(click);
}

TitleButton *TitleBar::_button(const QString &text, const char *name, void (TitleBar::*pressed)(),
                               std::string_view foreground, int width_in_chars, bool is_switch) {
    auto *button = new TitleButton(text, qcolor(foreground), width_in_chars, this);
    button->setObjectName(QString::fromLatin1(name));
    // A screen reader switches a switch without a click; a click switches it too.
    button->setCheckable(is_switch);
    connect(button, is_switch ? &TitleButton::toggled : &TitleButton::clicked, this, pressed);
    return button;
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
    if (!can_place_windows()) {
        window()->windowHandle()->startSystemMove();
        return;
    }
    _drag_origin = DragOrigin{event->globalPosition().toPoint(), window()->pos()};
}
