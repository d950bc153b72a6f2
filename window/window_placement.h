// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include "settings/setting_value.h"

// The smallest piece of the title bar's grip, in pixels, that still lets the window be dragged
// back: wide enough to find and hold, and 24 px high, the smallest pointer target accessibility
// guidance accepts. Asking for the bar's full 46 px would give up a widget pushed a few pixels
// past the top or bottom edge, which is still easy to grab.
inline constexpr int MIN_GRAB_WIDTH = 40;
inline constexpr int MIN_GRAB_HEIGHT = 24;

// The window's place when none is saved: near the top right corner of the primary screen.
inline constexpr int DEFAULT_RIGHT_GAP = 30;
inline constexpr int DEFAULT_TOP_GAP = 60;

// Where the window opens: the saved position when both coordinates are whole numbers and one of
// the screens holds a piece of the title bar's grip (TitleBar::grip) at least MIN_GRAB_WIDTH ×
// MIN_GRAB_HEIGHT there; otherwise the default place on the primary screen. A frameless window
// that cannot be grabbed could not be dragged back, so a position left behind by a removed
// monitor is not used. Each screen is asked alone: where two screens meet, the
// part of the grip on each must be large enough by itself.
QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y,
                      const QList<QRect> &screens, const QRect &primary_screen);

// The same, with the screens that are connected now.
QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y);

// What a window that cannot place itself keeps as its place, for a later start that can: the
// saved position as it is when both coordinates are whole numbers, unchecked against these
// screens (that start checks it against its own); otherwise the default place.
QPoint kept_position(const SettingValue &saved_x, const SettingValue &saved_y);

// The same rule for a window standing at `window` while it runs: kept where it is while a
// screen holds enough of its grip, else the default place. Applied on every change of the
// screens, so that an unplugged monitor cannot strand it.
QPoint reachable_position(QPoint window, const QList<QRect> &screens, const QRect &primary_screen);
QPoint reachable_position(QPoint window);

// The top edge for a window `height` px high whose top edge is at `top`, kept inside `area` from
// below: moved up just enough for its bottom to fit, never above the area's top.
int top_within(int top, int height, const QRect &area);
