// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/local_clock.h"
#include "settings/locations.h"
#include "window/now_source.h"
#include "window/text_variable.h"

class FiguresPulse;
class PageSwitch;
class SettingsFields;
class SettingsSession;
class TitleBar;
class WindowActions;
class WindowMenu;
class WindowCorners;
class WindowPin;

// The widget: one frameless window that wires its parts together: the settings session, the
// title bar, the page switch with the two pages, the figures' pulse that drives the main page,
// and the menu, which shows the window's actions as the title buttons do. Every way of closing
// it (×, 退出, Escape on the main page, the window manager, a signal from outside) ends in
// close(), whose closeEvent saves at once.
class Coinhaven : public QWidget {
    Q_OBJECT
  public:
    // The settings are read from and saved under `locations`; `now` is read once per refresh.
    // Tests and tools pass a folder of their own and a fixed moment.
    explicit Coinhaven(SettingsLocations locations, NowSource now = local_now,
                       QWidget *parent = nullptr);
    ~Coinhaven() override;

    // Writes the settings at once and keeps running: an ending session asks for this before it
    // closes the windows, and a logout may still be cancelled.
    void save_now();
    // Writes the settings at once when a save is waiting for its moment, and nothing otherwise:
    // for an end that bypasses every close path.
    void save_if_pending();

    // Animation frames drawn so far; tests and tools read it to follow the animation.
    std::int64_t animation_tick() const;

  signals:
    // The window was exposed and paints what shows of it right after this.
    void exposed();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void _configure_window();
    void _configure_styles();
    void _build_ui();
    void _bind_events();
    void _handle_escape();
    void _open_menu_from_keyboard();
    WindowMenu *_window_menu();

    SettingsSession *_session;
    SettingsFields *_fields;

    // The figures shown, each named after itself for tests and tools that reach them.
    TextVariable daily_var;
    TextVariable status_var;
    TextVariable error_var;

    // The parts the window changes or wires after it is built; the rest live in the element tree.
    WindowActions *_actions = nullptr;
    TitleBar *_title_bar = nullptr;
    WindowMenu *_menu = nullptr;  // see _window_menu()
    WindowPin *_pin = nullptr;
    PageSwitch *_pages = nullptr;
    FiguresPulse *_pulse = nullptr;
    WindowCorners *_corners = nullptr;
};
