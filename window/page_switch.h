// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>

#include "settings/settings_merge.h"
#include "window/settings_page.h"

class MainPage;
class QWidget;
class TextVariable;

// The two pages in their container, one shown at a time, and the window's size and place that go
// with them: the window grows and shrinks downwards from its top-left corner, unless the settings
// page would reach below its screen's free area (see _place_main_page). The place saved is the
// main page's.
class PageSwitch : public QObject {
    Q_OBJECT
  public:
    // Builds the main page in `container` and fixes the window to its size. `kept_place`, where
    // the window cannot place itself (native Wayland: windows_can_place_themselves), is the place
    // the window keeps for the file instead of its own.
    PageSwitch(QWidget *window, QWidget *container, TextVariable *status,
               const SettingsPage::Variables &settings_texts, std::optional<QPoint> kept_place);

    MainPage *main_page() const { return _main_page; }
    bool settings_open() const { return _settings_open; }

    void _toggle_page();
    // The user's own move: the new place is the main page's too.
    void _drag_to(QPoint top_left);
    // The window where the main page stands at `main_place`.
    void _place_main_page(QPoint main_place);
    // The start rule again, after any change of the screens.
    void _keep_within_reach();
    QPoint _main_page_place() const;
    // The place that another copy or a hand edit put in the file, where it put one.
    void take_place(const FileEdits &edits);

  signals:
    // The settings page was made, as it is first opened: the window wires what it shows.
    void settings_page_made(SettingsPage *page);
    // After the window took the page's size and place.
    void page_switched(bool settings_open);
    // The window moved back within reach of the screens, as a drag would move it.
    void moved_into_reach();

  private:
    SettingsPage *_settings();
    void _fix_size(int height);
    QRect _free_area(QPoint top_left) const;

    QWidget *_window;
    QWidget *_container;
    SettingsPage::Variables _settings_texts;
    MainPage *_main_page;
    SettingsPage *_settings_page = nullptr;  // see _settings()
    bool _settings_open = false;
    // Where the settings page stood the window when it had to move it up to fit above the bottom
    // of its screen, and where it stood before: the main page's place, which is saved and which
    // the main page returns to unless the window was moved meanwhile.
    struct Lift {
        QPoint from;
        QPoint to;
    };
    std::optional<Lift> _lift;
    // Where the window cannot place itself, it cannot tell where it stands either: the place it
    // saves is the file's, kept for the next start on a desktop that honours it, and follows the
    // file's changes.
    std::optional<QPoint> _kept_place;
};
