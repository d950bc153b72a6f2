// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "platform/local_clock.h"
#include "settings/locations.h"
#include "settings/settings_record.h"
#include "settings/shared_settings_file.h"
#include "window/announcement_pace.h"
#include "window/text_variable.h"

class AmountBand;
class MainPage;
class ProgressCanvas;
class SettingsPage;
class TitleBar;
class WindowActions;
class WindowMenu;
class WindowSight;

using NowSource = std::function<Moment()>;

// The widget: one frameless window that holds the settings and saves them, places itself on the
// screens, and wires its parts together: the title bar, the two pages and the menu, which show
// the window's actions. Its refresh and its animation frames drive the main page. Every way of
// closing it (×, 退出, Escape on the main page, the window manager, a signal from outside) ends
// in close(), whose closeEvent saves at once.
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
    void save_now() { _save_config(); }
    // Writes the settings at once when a save is waiting for its moment, and nothing otherwise:
    // for an end that bypasses every close path.
    void save_if_pending() {
        if (_save_job.isActive()) {
            _save_config();
        }
    }

    // Animation frames drawn so far; tests and tools read it to follow the animation.
    std::int64_t animation_tick() const { return _animation_tick; }

  signals:
    // The window was exposed and paints what shows of it right after this.
    void exposed();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void _configure_window();
    void _fix_size(int height);
    void _configure_styles();
    void _build_ui();
    void _bind_events();
    void _handle_escape();
    void _open_menu_from_keyboard();
    SettingsPage *_settings();
    WindowMenu *_window_menu();
    void _apply_rounded_window();
    void _schedule_save();
    void _save_when_free();
    // At once, waiting for another copy's save a second at most (see SharedSettingsFile::save).
    void _save_config();
    SavedSettings _live_settings() const;
    void _take_file_values(const FileEdits &edits);
    bool _is_on_top() const;
    void _update_earnings();
    void _animate_gold_effect();
    void _see(bool seen);
    void _read_now();
    void _toggle_page();
    void _toggle_topmost();
    void _drag_to(QPoint top_left);
    void _place_main_page(QPoint main_place);
    void _keep_within_reach();
    QPoint _main_page_place() const;
    QRect _free_area(QPoint top_left) const;

    // The settings file, shared with other copies and hand edits.
    SharedSettingsFile _settings_file;
    NowSource _now;
    SettingsRecord config_data;
    QTimer _save_job;
    // Values taken from the file are the file's already: writing them to the fields saves nothing.
    bool _taking_file_values = false;
    std::int64_t _animation_tick = 0;
    AnnouncementPace _announcements;
    bool settings_open = false;
    // Where the settings page stood the window when it had to move it up to fit above the bottom
    // of its screen, and where it stood before: the main page's place, which is saved and which
    // the main page returns to unless the window was moved meanwhile.
    struct Lift {
        QPoint from;
        QPoint to;
    };
    std::optional<Lift> _lift;
    // Where the window cannot place itself or stay on top (native Wayland), it cannot tell where
    // it stands either: the place and on-top state it saves are the file's, kept for the next
    // start on a desktop that honours them, and follow the file's changes.
    struct KeptPlacement {
        QPoint place;
        bool on_top;
    };
    std::optional<KeptPlacement> _kept;
    // Both run only while the window can be seen: nobody sees a frame or a figure otherwise.
    QTimer _refresh_timer;
    QTimer _animation_timer;
    WindowSight *_sight = nullptr;

    // The settings in the fields and the figures shown, each named after itself for tests and
    // tools that reach them as an edit would.
    TextVariable salary_var;
    TextVariable workdays_var;
    TextVariable start_var;
    TextVariable end_var;
    TextVariable daily_var;
    TextVariable status_var;
    TextVariable error_var;

    // The parts the window changes or wires after it is built; the rest live in the element tree.
    WindowActions *_actions = nullptr;
    TitleBar *_title_bar = nullptr;
    WindowMenu *_menu = nullptr;  // see _window_menu()
    MainPage *_main_page = nullptr;
    SettingsPage *_settings_page = nullptr;  // see _settings()
    AmountBand *_amount_band = nullptr;
    ProgressCanvas *_progress_canvas = nullptr;
};
