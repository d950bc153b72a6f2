// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/coinhaven.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>

#include "display/amount_band.h"
#include "platform/display_server.h"
#include "platform/screen_watcher.h"
#include "style/style.h"
#include "window/border_frame.h"
#include "window/escape_key.h"
#include "window/figures_pulse.h"
#include "window/main_page.h"
#include "window/page_layout.h"
#include "window/page_switch.h"
#include "window/rest_days_row.h"
#include "window/settings_fields.h"
#include "window/settings_page.h"
#include "window/settings_session.h"
#include "window/texts.h"
#include "window/title_bar.h"
#include "window/window_actions.h"
#include "window/window_corners.h"
#include "window/window_geometry.h"
#include "window/window_menu.h"
#include "window/window_pin.h"
#include "window/window_placement.h"

Coinhaven::Coinhaven(SettingsLocations locations, NowSource now, QWidget *parent)
    : QWidget(parent),
      _session(new SettingsSession(std::move(locations), now, this)),
      _fields(new SettingsFields(_session->config_data(), this)),
      daily_var({}, this),
      status_var({}, this),
      error_var({}, this) {
    setAttribute(Qt::WA_DeleteOnClose);
    daily_var.setObjectName(QStringLiteral("daily_var"));
    status_var.setObjectName(QStringLiteral("status_var"));
    error_var.setObjectName(QStringLiteral("error_var"));

    daily_var.set(texts::NO_AMOUNT_YET);
    status_var.set(texts::NOT_COMPUTED_YET);

    _configure_window();
    _configure_styles();
    _build_ui();
    _bind_events();
    connect(_session, &SettingsSession::shown_wanted, this, [this] {
        _session->show(_fields->shown(_pages->_main_page_place(), _pin->_is_on_top()));
    });
    // Values that another copy or a hand edit put in the file: shown as if read at start.
    connect(_session, &SettingsSession::values_taken, _fields, &SettingsFields::take);
    connect(_session, &SettingsSession::values_taken, _pages, &PageSwitch::take_place);
    connect(_session, &SettingsSession::values_taken, _pin, &WindowPin::take_topmost);
    _session->follow();
    _corners = new WindowCorners(this);

    _pulse = new FiguresPulse(this, std::move(now), _fields, {&daily_var, &status_var, &error_var},
                              _pages->main_page());
    connect(_pulse, &FiguresPulse::exposed, this, &Coinhaven::exposed);
}

Coinhaven::~Coinhaven() {
    delete _pulse;
}

void Coinhaven::save_now() {
    _session->_save_config();
}

void Coinhaven::save_if_pending() {
    _session->save_if_pending();
}

std::int64_t Coinhaven::animation_tick() const {
    return _pulse->animation_tick();
}

void Coinhaven::closeEvent(QCloseEvent *event) {
    _session->_save_config();
    _pulse->stop();
    event->accept();
}

void Coinhaven::_configure_styles() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, qcolor(COLORS.text));
    colours.setColor(QPalette::Base, qcolor(COLORS.input));
    colours.setColor(QPalette::Text, qcolor(COLORS.text));
    setPalette(colours);
}

void Coinhaven::_configure_window() {
    setWindowTitle(texts::APP_NAME);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, qcolor(COLORS.window));
    setPalette(colours);
    setWindowFlag(Qt::FramelessWindowHint);
    const SettingsRecord &config_data = _session->config_data();
    if (windows_can_place_themselves()) {
        move(start_position(config_data.x, config_data.y));
    }
}

void Coinhaven::_build_ui() {
    auto *outer = new BorderFrame(qcolor(COLORS.window), qcolor(COLORS.border), this);
    outer->setObjectName(QStringLiteral("outer"));
    column_of(this)->addWidget(outer);
    auto *outer_column = column_of(outer);

    const SettingsRecord &config_data = _session->config_data();
    // Where the compositor places the window, it keeps the file's place and on-top state.
    const bool kept = !windows_can_place_themselves();
    _actions = new WindowActions(QCoreApplication::applicationFilePath(), this);
    _pin = new WindowPin(this, _actions, counts_as_on(config_data.topmost), kept);
    _title_bar = new TitleBar(_actions->page_action(), _actions->pin_action(),
                              _actions->quit_action(), outer);
    place(outer_column, _title_bar,
          {.left = TITLE_BAR_MARGIN, .right = TITLE_BAR_MARGIN, .above = TITLE_BAR_GAP_ABOVE});

    auto *page_container = named_widget("page_container", outer);
    place(outer_column, page_container,
          {.left = PAGE_MARGIN, .right = PAGE_MARGIN, .below = PAGE_GAP_BELOW}, {}, 1);
    std::optional<QPoint> kept_place;
    if (kept) {
        kept_place = kept_position(config_data.x, config_data.y);
    }
    _pages = new PageSwitch(this, page_container, &status_var,
                            {_fields->salary(), _fields->workdays(), _fields->start(),
                             _fields->end(), &daily_var, &error_var},
                            kept_place);
}

// The menu is made when first asked for: few starts open it, and the window shows sooner
// without it.
WindowMenu *Coinhaven::_window_menu() {
    if (!_menu) {
        _menu = new WindowMenu(*_actions, this);
        // Each opening shows whether the desktop starts the widget at login at that moment.
        connect(_menu, &QMenu::aboutToShow, _actions, &WindowActions::read_autostart);
    }
    return _menu;
}

void Coinhaven::_bind_events() {
    connect(_title_bar, &TitleBar::dragged_to, _pages, &PageSwitch::_drag_to);
    connect(_title_bar, &TitleBar::drag_finished, _session, &SettingsSession::_schedule_save);
    connect(_actions->page_action(), &QAction::triggered, _pages, &PageSwitch::_toggle_page);
    connect(_actions->pin_action(), &QAction::triggered, _pin, &WindowPin::_toggle_topmost);
    connect(_pin, &WindowPin::toggled, _session, &SettingsSession::_schedule_save);
    connect(_actions->quit_action(), &QAction::triggered, this, &Coinhaven::close);
    // The menu from the keyboard too, so that every action is there without a mouse.
    connect(_actions->menu_action(), &QAction::triggered, this,
            &Coinhaven::_open_menu_from_keyboard);
    connect(_fields, &SettingsFields::written, _session, &SettingsSession::_schedule_save);
    // The settings page is made when first opened: its rest days start from the live set.
    connect(_pages, &PageSwitch::settings_page_made, this, [this](SettingsPage *page) {
        RestDaysRow *row = page->rest_days_row();
        row->show_days(_fields->rest_days());
        connect(row, &RestDaysRow::days_edited, _fields, &SettingsFields::set_rest_days);
        connect(_fields, &SettingsFields::rest_days_taken, row, &RestDaysRow::show_days);
    });
    // A double click on the amount opens the settings, as the page button does.
    connect(_pages->main_page()->amount_band(), &AmountBand::double_clicked, _pages,
            &PageSwitch::_toggle_page);
    connect(_pages, &PageSwitch::page_switched, this, [this](bool settings_open) {
        _actions->label_page_switch(settings_open);
        _corners->follow_resize();
    });
    // Escape acts whichever element has the focus, the fields included. Only a fresh press
    // counts: a held key repeats, and its repeats would go on from the page it returned to (or
    // the menu it closed) and close the widget.
    connect(new EscapeKey(this), &EscapeKey::pressed, this, &Coinhaven::_handle_escape);
    connect(new ScreenWatcher(this), &ScreenWatcher::changed, _pages,
            &PageSwitch::_keep_within_reach);
    connect(_pages, &PageSwitch::moved_into_reach, _session, &SettingsSession::_schedule_save);
}

// A right click anywhere but in a field, whose own edit menu takes its clicks, reaches the
// window: its elements have no menus of their own.
void Coinhaven::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        _open_menu_from_keyboard();
        return;
    }
    _window_menu()->popup(event->globalPos());
}

void Coinhaven::_open_menu_from_keyboard() {
    _window_menu()->open_from_keyboard(_title_bar->below_title());
}

void Coinhaven::_handle_escape() {
    if (_pages->settings_open()) {
        _pages->_toggle_page();
    } else {
        close();
    }
}
