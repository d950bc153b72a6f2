// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <optional>

#include "settings/settings_merge.h"

class QWidget;
class WindowActions;

// Whether the window stays above the others: the window's own flag, which the pin action shows.
// Where the window cannot stay on top (native Wayland), the state it saves is the file's, kept
// for the next start on a desktop that honours it, and the pin is off and dimmed.
class WindowPin : public QObject {
    Q_OBJECT
  public:
    // `on_top` as the settings say at start; `kept` where the window cannot stay on top.
    WindowPin(QWidget *window, WindowActions *actions, bool on_top, bool kept);

    bool _is_on_top() const;
    void _toggle_topmost();
    // The on-top state that another copy or a hand edit put in the file, where it put one.
    void take_topmost(const FileEdits &edits);

  signals:
    // The window took the other state; a state only kept for the file says nothing.
    void toggled();

  private:
    QWidget *_window;
    WindowActions *_actions;
    std::optional<bool> _kept_on_top;
};
