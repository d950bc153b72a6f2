// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

// The widget's commands, one QAction each, owned by the window and shown alike by the title
// buttons and the window's menu: the page switch, 置顶 (checked while the window stays on top),
// 开机启动 (checked while the desktop starts the widget at login) and 退出; and the Menu key and
// Shift+F10, which open the menu without a mouse. Each action's texts follow its state here, so
// that every control that shows it reads alike: the menu shows an action's text, a title button
// its short text (QAction::iconText) and its tooltip, which says what a click does.
class WindowActions : public QObject {
    Q_OBJECT
  public:
    // `program` is the absolute path that the start-at-login entry starts.
    WindowActions(QString program, QWidget *window);

    QAction *page_action() const { return _page; }
    QAction *pin_action() const { return _pin; }
    QAction *autostart_action() const { return _autostart; }
    QAction *quit_action() const { return _quit; }
    QAction *menu_action() const { return _menu; }

    // The page switch names the page it leads to.
    void label_page_switch(bool settings_open);

    // Where the desktop keeps no window above the others, the pin stays off (this is called in
    // place of checking it) and cannot be used, and says so in the menu and when the pointer
    // rests on its button.
    void show_on_top_unavailable();

    // Whether the desktop starts the widget at login, read from the system's entry, so that a
    // change made elsewhere shows truthfully.
    void read_autostart();

  private:
    void _show_on_top(bool on_top);
    void _switch_autostart(bool on);

    QString _program;
    QAction *_page;
    QAction *_pin;
    QAction *_autostart;
    QAction *_quit;
    QAction *_menu;
};
