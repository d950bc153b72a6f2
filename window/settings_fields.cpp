// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/settings_fields.h"

#include <string>
#include <type_traits>

#include "settings/setting_table.h"
#include "settings/setting_value.h"
#include "style/style.h"

namespace {

QString field_text(const SettingValue &value) {
    return qstring(text_form(value));
}

}  // namespace

SettingsFields::SettingsFields(const SettingsRecord &start, QObject *parent)
    : QObject(parent),
      salary_var({}, this),
      workdays_var({}, this),
      start_var({}, this),
      end_var({}, this),
      _rest_days(rest_days_form(start.rest_days)) {
    setObjectName(QStringLiteral("settings_fields"));
    salary_var.setObjectName(QStringLiteral("salary_var"));
    workdays_var.setObjectName(QStringLiteral("workdays_var"));
    start_var.setObjectName(QStringLiteral("start_var"));
    end_var.setObjectName(QStringLiteral("end_var"));
    // Each field is filled before its own connect. set() emits on every write, so connecting first
    // would send written() out of the constructor for the starting texts.
    for (const auto &[stored, field] : _fields()) {
        field->set(field_text(start.*stored));
        connect(field, &TextVariable::written, this, &SettingsFields::written);
    }
}

// The one pairing of record members with fields, which the constructor, shown() and take() all
// loop over.
std::array<SettingsFields::Field, 4> SettingsFields::_fields() {
    return {{{&SettingsRecord::monthly_salary, &salary_var},
             {&SettingsRecord::workdays, &workdays_var},
             {&SettingsRecord::start_time, &start_var},
             {&SettingsRecord::end_time, &end_var}}};
}

void SettingsFields::set_rest_days(RestDays rest_days) {
    // Unlike a text field, which notifies on every write, an equal value stops here, so handing
    // back the days just announced by rest_days_taken() emits nothing more.
    if (rest_days == _rest_days) {
        return;
    }
    _rest_days = rest_days;
    emit written();
}

SavedSettings SettingsFields::shown(QPoint place, bool topmost) {
    SavedSettings shown;
    shown.x = place.x();
    shown.y = place.y();
    shown.topmost = topmost;
    shown.rest_days = _rest_days;
    for_each_setting([&](const auto &setting, std::size_t) {
        // The member's type decides at compile time: the text assignment below is built only for
        // std::string members, and the others keep what was set above.
        if constexpr (std::is_same_v<decltype(shown.*setting.shown), std::string &>) {
            for (const auto &[stored, field] : _fields()) {
                if (stored == setting.stored) {
                    shown.*setting.shown = field->value().toStdString();
                }
            }
        }
    });
    return shown;
}

void SettingsFields::take(const FileEdits &edits) {
    for (const auto &[stored, field] : _fields()) {
        // A setting without an edit keeps its text. Each set() emits written() at once, so with
        // both times edited, the first signal finds the new start beside the old end.
        if (const std::optional<SettingValue> &value = edits[stored]) {
            field->set(field_text(*value));
        }
    }
    if (const std::optional<SettingValue> &value = edits[&SettingsRecord::rest_days]) {
        // Stored before either signal, so a listener that reads back gets the new days.
        _rest_days = rest_days_form(*value);
        emit written();
        emit rest_days_taken(_rest_days);
    }
}
