// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/page_switch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScreen>

#include "window/main_page.h"
#include "window/page_layout.h"
#include "window/title_bar.h"
#include "window/window_geometry.h"
#include "window/window_placement.h"

PageSwitch::PageSwitch(QWidget *window, QWidget *container, TextVariable *status,
                       const SettingsPage::Variables &settings_texts,
                       std::optional<QPoint> kept_place)
    : QObject(window),
      _window(window),
      _container(container),
      _settings_texts(settings_texts),
      _main_page(new MainPage(status, container)),
      _kept_place(kept_place) {
    column_of(container)->addWidget(_main_page, 1);
    _fix_size(MAIN_HEIGHT);
}

// The settings page is made when first asked for: few starts open it, and the window shows
// sooner without it.
SettingsPage *PageSwitch::_settings() {
    if (!_settings_page) {
        _settings_page = new SettingsPage(_settings_texts, _container);
        _settings_page->hide();
        static_cast<QBoxLayout *>(_container->layout())->addWidget(_settings_page, 1);
        emit settings_page_made(_settings_page);
    }
    return _settings_page;
}

// A fixed size also keeps the user from resizing the window. Qt asks X11 window managers for
// sizes in steps of round(scale factor) device pixels above a base size of 0, so at 1.5 a
// window manager would make the 585 device pixels of the width 584; a base of the size itself
// leaves the size as it is.
void PageSwitch::_fix_size(int height) {
    _window->setFixedSize(WINDOW_WIDTH, height);
    _window->setBaseSize(WINDOW_WIDTH, height);
}

void PageSwitch::_drag_to(QPoint top_left) {
    _lift.reset();
    if (_kept_place) {
        _kept_place = top_left;
        return;
    }
    _window->move(top_left);
}

// A window whose grip no screen holds any more moves to the default place, saved there as a drag
// would be.
void PageSwitch::_keep_within_reach() {
    // While a display is being reconfigured there may be no screen at all for a moment; the
    // change that follows places the window. A compositor that places it keeps it in reach.
    if (QGuiApplication::screens().isEmpty() || _kept_place) {
        return;
    }
    const QPoint reachable = reachable_position(_window->pos());
    if (reachable != _window->pos()) {
        _drag_to(reachable);
        emit moved_into_reach();
    }
}

QPoint PageSwitch::_main_page_place() const {
    if (_kept_place) {
        return *_kept_place;
    }
    return _lift ? _lift->from : _window->pos();
}

// The settings page, when open, stands at `main_place` too unless it would reach below its
// screen's free area; then it goes up just enough, and the main page comes back to `main_place`.
void PageSwitch::_place_main_page(QPoint main_place) {
    _lift.reset();
    // Where the compositor places the window, the place is only kept for the file.
    if (_kept_place) {
        _kept_place = main_place;
        return;
    }
    if (!_settings_open) {
        _window->move(main_place);
        return;
    }
    const QPoint fitted(main_place.x(),
                        top_within(main_place.y(), SETTINGS_HEIGHT, _free_area(main_place)));
    if (fitted != main_place) {
        _lift = Lift{main_place, fitted};
    }
    _window->move(fitted);
}

// The part of a screen that panels leave free: the screen that holds the title bar of a window
// at `top_left`.
QRect PageSwitch::_free_area(QPoint top_left) const {
    const QScreen *holder = QGuiApplication::screenAt(top_left + TitleBar::grip().center());
    if (!holder) {
        holder = _window->screen();
    }
    return holder ? holder->availableGeometry() : QRect();
}

void PageSwitch::_toggle_page() {
    const QPoint top_left = _window->pos();
    _settings_open = !_settings_open;
    SettingsPage *const settings_page = _settings();
    _main_page->setVisible(!_settings_open);
    settings_page->setVisible(_settings_open);
    // With no other element to take it, Qt leaves the focus in the hidden field, and keys typed
    // on the main page would edit a setting out of sight.
    QWidget *const focused = QApplication::focusWidget();
    if (!_settings_open && focused && settings_page->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    // The window grows and shrinks downwards: its top-left corner stays where it was, unless the
    // settings page would reach below its screen's free area; then the window goes up just
    // enough, and back down with the main page unless it was moved in between.
    _fix_size(_settings_open ? SETTINGS_HEIGHT : MAIN_HEIGHT);
    if (_settings_open) {
        _place_main_page(_main_page_place());
    } else {
        _window->move(_lift && _lift->to == top_left ? _lift->from : top_left);
        _lift.reset();
    }
    emit page_switched(_settings_open);
}

void PageSwitch::take_place(const FileEdits &edits) {
    const std::optional<SettingValue> &x = edits[&SettingsRecord::x];
    const std::optional<SettingValue> &y = edits[&SettingsRecord::y];
    if (x || y) {
        const QPoint place = _main_page_place();
        _place_main_page(start_position(x.value_or(std::int64_t{place.x()}),
                                        y.value_or(std::int64_t{place.y()})));
    }
}
