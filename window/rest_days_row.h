// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>
#include <array>

#include "engine/rest_days.h"

class RestDayToggle;

// The seven weekdays, Monday first, as switches of equal width across the row: a lit day is a
// rest day. It shows the value it is given and tells of the user's own changes only, so that
// showing the file's value never counts as an edit.
class RestDaysRow : public QWidget {
    Q_OBJECT
  public:
    explicit RestDaysRow(QWidget *parent);

    // Shows `days` and says nothing of it.
    void show_days(RestDays days);
    RestDays days() const;

  signals:
    // The user switched a day, by the mouse, Space or a screen reader's toggle: all seven now.
    void days_edited(RestDays days);

  private:
    RestDayToggle *_toggle(int iso_weekday) const;

    std::array<RestDayToggle *, RestDays::SUNDAY> _toggles{};
};

// Carried by days_edited, also queued and in tests' signal spies.
Q_DECLARE_METATYPE(RestDays)
