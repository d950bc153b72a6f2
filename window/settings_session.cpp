// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "window/settings_session.h"

#include <QScopedValueRollback>

#include "platform/runtime_names.h"

namespace {

constexpr int SAVE_DELAY_MS = 400;
// A save that finds another copy saving tries again so soon, from the event loop: the window never
// waits for the lock.
constexpr int SAVE_RETRY_MS = 50;

}  // namespace

SettingsSession::SettingsSession(SettingsLocations locations, NowSource now, QObject *parent)
    : QObject(parent),
      _settings_file(locations, save_lock_file(locations.CONFIG_DIR)),
      _now(std::move(now)),
      _config_data(_settings_file.load()) {
    _save_job.setSingleShot(true);
    _save_job.setTimerType(Qt::PreciseTimer);
    connect(&_save_job, &QTimer::timeout, this, &SettingsSession::_save_when_free);
    connect(&_settings_file, &SharedSettingsFile::shown_wanted, this,
            &SettingsSession::shown_wanted);
    connect(&_settings_file, &SharedSettingsFile::values_taken, this, &SettingsSession::_take);
}

void SettingsSession::follow() {
    _settings_file.follow();
}

void SettingsSession::_schedule_save() {
    if (_taking_file_values) {
        return;
    }
    _settings_file.note_edits();
    _save_job.start(SAVE_DELAY_MS);
}

// A failed save is said on standard error and dropped; the next trigger tries again.
void SettingsSession::_save_when_free() {
    if (!_settings_file.try_save(_now())) {
        _save_job.start(SAVE_RETRY_MS);
    }
}

void SettingsSession::_save_config() {
    _save_job.stop();
    _settings_file.save(_now());
}

void SettingsSession::save_if_pending() {
    if (_save_job.isActive()) {
        _save_config();
    }
}

void SettingsSession::_take(const FileEdits &edits) {
    const QScopedValueRollback taking(_taking_file_values, true);
    emit values_taken(edits);
}
