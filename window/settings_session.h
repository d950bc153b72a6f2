// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QTimer>

#include "settings/locations.h"
#include "settings/settings_merge.h"
#include "settings/settings_record.h"
#include "settings/shared_settings_file.h"
#include "window/now_source.h"

// The window's side of the settings file: what it held at start, the debounced save of the
// user's edits, which never waits for another copy's save in the window, and the values that
// another copy or a hand edit puts in the file meanwhile.
class SettingsSession : public QObject {
    Q_OBJECT
  public:
    // Reads the settings under `locations` at once; `now` names a kept copy of an unusable file.
    SettingsSession(SettingsLocations locations, NowSource now, QObject *parent);

    // The settings at start.
    const SettingsRecord &config_data() const { return _config_data; }

    // Once the window shows config_data and answers shown_wanted: follows the file from here on.
    void follow();
    // What the window shows now: its answer to shown_wanted.
    void show(const SavedSettings &shown) { _settings_file.show(shown); }

    // The user changed a setting just now: saved SAVE_DELAY_MS later, with what else changes
    // meanwhile.
    void _schedule_save();
    // At once, waiting for another copy's save a second at most (see SharedSettingsFile::save).
    void _save_config();
    // At once when a save is waiting for its moment, and nothing otherwise.
    void save_if_pending();

  signals:
    // Asks what the window shows; it answers with show() before the signal returns.
    void shown_wanted();
    // Values that another copy or a hand edit put in the file, to be shown as if read at start.
    // They are the file's already, so showing them schedules no save.
    void values_taken(const FileEdits &edits);

  private:
    void _save_when_free();
    void _take(const FileEdits &edits);

    SharedSettingsFile _settings_file;
    NowSource _now;
    SettingsRecord _config_data;
    QTimer _save_job;
    bool _taking_file_values = false;
};
