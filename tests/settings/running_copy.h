// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileInfo>
#include <memory>

#include "settings/setting_table.h"
#include "settings/setting_value.h"
#include "settings/shared_settings_file.h"

// The save lock of the copies in a test: beside the settings folder, as the runtime folder lies
// outside it too.
inline QString save_lock_of(const SettingsLocations &locations) {
    return QFileInfo(locations.CONFIG_DIR).path() + QStringLiteral("/settings-save.lock");
}

// A running copy of the program without its window: it shows what the settings file gave it at
// start, takes what a merge hands it as the widget does (texts in their text form, a place only
// from whole numbers, on-top by loose truth, the rest days an array names), and saves through the
// file it shares with others. A test edits `shown` as the user would edit the widget: through
// edit() when the moment of the edit matters, else directly (the change then counts as made when
// the copy next looks).
class RunningCopy {
  public:
    explicit RunningCopy(const SettingsLocations &locations)
        : _file(std::make_unique<SharedSettingsFile>(locations, save_lock_of(locations))) {
        const SettingsRecord start = _file->load();
        for_each_setting([&](const auto &setting, std::size_t) {
            show_as(start.*setting.stored, shown.*setting.shown);
        });
        QObject::connect(_file.get(), &SharedSettingsFile::shown_wanted, _file.get(),
                         [this] { _file->show(shown); });
        QObject::connect(_file.get(), &SharedSettingsFile::values_taken, _file.get(),
                         [this](const FileEdits &edits) { take(edits); });
        _file->follow();
    }

    SaveResult save(Moment now = make_moment(2026, 12, 14, 9, 30)) { return _file->save(now); }
    std::optional<SaveResult> try_save(Moment now = make_moment(2026, 12, 14, 9, 30)) {
        return _file->try_save(now);
    }

    // The user changes what the copy shows, at this moment, as a key press in the widget would.
    template <class Edit>
    void edit(Edit change) {
        change(shown);
        _file->note_edits();
    }

    SavedSettings shown;
    int takings = 0;

  private:
    void take(const FileEdits &edits) {
        ++takings;
        for_each_setting([&](const auto &setting, std::size_t) {
            if (const std::optional<SettingValue> &value = edits[setting.stored]) {
                show_as(*value, shown.*setting.shown);
            }
        });
    }

    static void show_as(const SettingValue &value, std::string &text) { text = text_form(value); }
    static void show_as(const SettingValue &value, int &coordinate) {
        if (const auto number = whole_number(value)) {
            coordinate = static_cast<int>(*number);
        }
    }
    static void show_as(const SettingValue &value, bool &on) { on = counts_as_on(value); }
    static void show_as(const SettingValue &value, RestDays &days) { days = rest_days_form(value); }

    std::unique_ptr<SharedSettingsFile> _file;
};
