#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include "setting_value.h"

// Where the window opens: the saved position when both coordinates are whole numbers and some
// screen shows the middle of the title bar there; otherwise 30 px from the right edge and 60 px
// below the top of the primary screen. A frameless window placed out of sight could be neither
// seen nor dragged back, so a position left behind by a removed monitor is not used.
QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y,
                      const QList<QRect> &screens, const QRect &primary_screen);

// The same, with the screens that are connected now.
QPoint start_position(const SettingValue &saved_x, const SettingValue &saved_y);
