// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPoint>
#include <array>
#include <utility>

#include "settings/settings_merge.h"
#include "settings/settings_record.h"
#include "window/text_variable.h"

// The four settings the fields edit, between the texts the fields show and the settings: filled
// from the file at start, read back for what a save writes, and refilled with what another copy
// or a hand edit put in the file.
class SettingsFields : public QObject {
    Q_OBJECT
  public:
    // The fields start with `start`'s values; those writes notify nobody yet.
    SettingsFields(const SettingsRecord &start, QObject *parent);

    TextVariable *salary() { return &salary_var; }
    TextVariable *workdays() { return &workdays_var; }
    TextVariable *start() { return &start_var; }
    TextVariable *end() { return &end_var; }

    // What the copy shows: the fields' texts, with the window's place and on-top state.
    SavedSettings shown(QPoint place, bool topmost);
    // Shows the fields' values among `edits` as if read at start.
    void take(const FileEdits &edits);

  signals:
    // The user, or a value taken from the file, wrote a field.
    void written();

  private:
    // A setting that a field edits, by the record's member it is read into.
    using Field = std::pair<SettingValue SettingsRecord::*, TextVariable *>;
    std::array<Field, 4> _fields();

    // Each named after itself for tests and tools that reach them as an edit would.
    TextVariable salary_var;
    TextVariable workdays_var;
    TextVariable start_var;
    TextVariable end_var;
};
