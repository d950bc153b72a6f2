// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/window_actions.h"

#include <QAction>
#include <QWidget>

#include "platform/autostart.h"
#include "window/texts.h"

namespace {

QAction *make_action(const QString &text, const char *name, QWidget *window) {
    auto *action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

WindowActions::WindowActions(QString program, QWidget *window)
    : QObject(window),
      _program(std::move(program)),
      _page(make_action(texts::OPEN_SETTINGS, "page_action", window)),
      _pin(make_action(texts::ON_TOP, "pin_action", window)),
      _autostart(make_action(texts::START_AT_LOGIN, "autostart_action", window)),
      _quit(make_action(texts::QUIT, "quit_action", window)),
      _menu(make_action({}, "menu_action", window)) {
    label_page_switch(false);
    _pin->setCheckable(true);
    connect(_pin, &QAction::toggled, this, &WindowActions::_show_on_top);
    _show_on_top(false);
    _autostart->setCheckable(true);
    connect(_autostart, &QAction::triggered, this, &WindowActions::_switch_autostart);
    _quit->setIconText(texts::CLOSE);
    _quit->setToolTip(texts::CLOSE_TIP);
    _menu->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    // A shortcut acts in the windows that hold its action.
    window->addAction(_menu);
}

void WindowActions::label_page_switch(bool settings_open) {
    _page->setText(settings_open ? texts::BACK : texts::OPEN_SETTINGS);
    _page->setToolTip(settings_open ? texts::BACK_TIP : texts::OPEN_SETTINGS_TIP);
}

void WindowActions::show_on_top_unavailable() {
    _pin->setEnabled(false);
    _pin->setText(texts::ON_TOP_UNAVAILABLE);
    _pin->setIconText(texts::ON_TOP);
    _pin->setToolTip(texts::ON_TOP_UNAVAILABLE);
}

void WindowActions::read_autostart() {
    _autostart->setChecked(autostart_enabled());
}

// The short text names the state the window is in, which alone does not say what a click does;
// the tooltip does.
void WindowActions::_show_on_top(bool on_top) {
    _pin->setIconText(on_top ? texts::ON_TOP : texts::NOT_ON_TOP);
    _pin->setToolTip(on_top ? texts::ON_TOP_TIP : texts::NOT_ON_TOP_TIP);
}

// A failure is silent, as everywhere in the widget: the check mark goes back to what it was.
void WindowActions::_switch_autostart(bool on) {
    if (!set_autostart_enabled(on, _program)) {
        _autostart->setChecked(!on);
    }
}
