// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_pin.h"

#include <QAction>
#include <QWidget>
#include <QWindow>

#include "window/window_actions.h"

WindowPin::WindowPin(QWidget *window, WindowActions *actions, bool on_top, bool kept)
    : QObject(window), _window(window), _actions(actions) {
    if (kept) {
        _kept_on_top = on_top;
        _actions->show_on_top_unavailable();
        return;
    }
    _window->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    _actions->pin_action()->setChecked(on_top);
}

bool WindowPin::_is_on_top() const {
    if (_kept_on_top.has_value()) {
        return *_kept_on_top;
    }
    const QWindow *handle = _window->windowHandle();
    const Qt::WindowFlags flags = handle ? handle->flags() : _window->windowFlags();
    return flags.testFlag(Qt::WindowStaysOnTopHint);
}

void WindowPin::_toggle_topmost() {
    const bool on_top = !_is_on_top();
    // Only a change of the file gets here, the pin being off.
    if (_kept_on_top.has_value()) {
        _kept_on_top = on_top;
        return;
    }
    // Through QWidget the flag would destroy and recreate the native window, hiding it and
    // losing its corner shape; the native window takes it in place, and the widget is told.
    if (QWindow *handle = _window->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on_top);
        _window->overrideWindowFlags(handle->flags());
    } else {
        _window->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    }
    _actions->pin_action()->setChecked(on_top);
    emit toggled();
}

void WindowPin::take_topmost(const FileEdits &edits) {
    const std::optional<SettingValue> &topmost = edits[&SettingsRecord::topmost];
    if (topmost && counts_as_on(*topmost) != _is_on_top()) {
        _toggle_topmost();
    }
}
