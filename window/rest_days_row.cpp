// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/rest_days_row.h"

#include <QBoxLayout>
#include <QSignalBlocker>

#include "window/page_layout.h"
#include "window/rest_day_toggle.h"
#include "window/texts.h"

namespace {

// Between two days; the days share what the six gaps leave of the row.
constexpr int DAY_GAP = 10;

}  // namespace

RestDaysRow::RestDaysRow(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rest_days_row"));
    auto *row = row_of(this);
    row->setSpacing(DAY_GAP);
    for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
        auto *toggle = new RestDayToggle(texts::WEEKDAY_LABELS[day - RestDays::MONDAY],
                                         texts::WEEKDAY_NAMES[day - RestDays::MONDAY], this);
        // Read after the day's name and state, so that a screen reader says what a checked day is.
        toggle->setAccessibleDescription(texts::REST_DAYS_CAPTION);
        // Equal widths whatever the names ask for.
        toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(toggle, 1);
        connect(toggle, &RestDayToggle::toggled, this, [this] { emit days_edited(days()); });
        _toggles[day - RestDays::MONDAY] = toggle;
    }
}

void RestDaysRow::show_days(RestDays days) {
    for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
        const QSignalBlocker quiet(_toggle(day));
        _toggle(day)->setChecked(days.has(day));
    }
}

RestDays RestDaysRow::days() const {
    RestDays days;
    for (int day = RestDays::MONDAY; day <= RestDays::SUNDAY; ++day) {
        days.set(day, _toggle(day)->isChecked());
    }
    return days;
}

RestDayToggle *RestDaysRow::_toggle(int iso_weekday) const {
    return _toggles[iso_weekday - RestDays::MONDAY];
}
