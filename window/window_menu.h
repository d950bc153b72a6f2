// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMenu>

class WindowActions;

// The widget's one context menu, on the whole window but inside its fields, by mouse or keyboard:
// the window's actions (the page switch, 置顶, 开机启动 and 退出), so that every command of the
// widget is a menu away, each in the state of the moment it opens.
class WindowMenu : public QMenu {
    Q_OBJECT
  public:
    WindowMenu(const WindowActions &actions, QWidget *parent);

    // For the Menu key and Shift+F10: opens below `anchor`, on the screen, or in a field the
    // field's own edit menu, as its right click does.
    void open_from_keyboard(QPoint anchor);
};
