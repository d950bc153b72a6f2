// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPoint>
#include <array>
#include <utility>

#include "engine/rest_days.h"
#include "settings/settings_merge.h"
#include "settings/settings_record.h"
#include "window/text_variable.h"

// The settings the user edits, between what the settings page shows and the settings: the four
// fields' texts and the rest days, filled from the file at start, read back for what a save
// writes and by every refresh, and refilled with what another copy or a hand edit put in the
// file.
class SettingsFields : public QObject {
    Q_OBJECT
  public:
    // The fields start with `start`'s values; those writes notify nobody yet.
    SettingsFields(const SettingsRecord &start, QObject *parent);

    TextVariable *salary() { return &salary_var; }
    TextVariable *workdays() { return &workdays_var; }
    TextVariable *start() { return &start_var; }
    TextVariable *end() { return &end_var; }
    RestDays rest_days() const { return _rest_days; }
    // The user picked these rest days; a change counts as a written field.
    void set_rest_days(RestDays rest_days);

    // What the copy shows: the fields' texts, with the window's place and on-top state.
    SavedSettings shown(QPoint place, bool topmost);
    // Shows the fields' values among `edits` as if read at start.
    void take(const FileEdits &edits);

  signals:
    // The user, or a value taken from the file, wrote a field.
    void written();
    // Rest days taken from the file, for what shows them to follow.
    void rest_days_taken(RestDays rest_days);

  private:
    // A setting that a field edits, by the record's member it is read into.
    using Field = std::pair<SettingValue SettingsRecord::*, TextVariable *>;
    std::array<Field, 4> _fields();

    // Each named after itself for tests and tools that reach them as an edit would.
    TextVariable salary_var;
    TextVariable workdays_var;
    TextVariable start_var;
    TextVariable end_var;
    RestDays _rest_days;
};
