// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileInfo>
#include <memory>

#include "settings/setting_value.h"
#include "settings/shared_settings_file.h"

// The save lock of the copies in a test: beside the settings folder, as the runtime folder lies
// outside it too.
inline QString save_lock_of(const SettingsLocations &locations) {
    return QFileInfo(locations.CONFIG_DIR).path() + QStringLiteral("/settings-save.lock");
}

// A running copy of the program without its window: it shows what the settings file gave it at
// start, takes what a merge hands it as the widget does (texts in their text form, a place only
// from whole numbers, on-top by loose truth), and saves through the file it shares with others.
// A test edits `shown` as the user would edit the widget: through edit() when the moment of the
// edit matters, else directly (the change then counts as made when the copy next looks).
class RunningCopy {
  public:
    explicit RunningCopy(const SettingsLocations &locations)
        : _file(std::make_unique<SharedSettingsFile>(locations, save_lock_of(locations))) {
        const SettingsRecord start = _file->load();
        shown = {text_form(start.monthly_salary),
                 text_form(start.workdays),
                 text_form(start.start_time),
                 text_form(start.end_time),
                 static_cast<int>(whole_number(start.x).value_or(0)),
                 static_cast<int>(whole_number(start.y).value_or(0)),
                 counts_as_on(start.topmost)};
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
        const auto text = [](const std::optional<SettingValue> &value, std::string &field) {
            if (value) {
                field = text_form(*value);
            }
        };
        text(edits[&SettingsRecord::monthly_salary], shown.monthly_salary);
        text(edits[&SettingsRecord::workdays], shown.workdays);
        text(edits[&SettingsRecord::start_time], shown.start_time);
        text(edits[&SettingsRecord::end_time], shown.end_time);
        const auto place = [](const std::optional<SettingValue> &value, int &coordinate) {
            if (value && whole_number(*value)) {
                coordinate = static_cast<int>(*whole_number(*value));
            }
        };
        place(edits[&SettingsRecord::x], shown.x);
        place(edits[&SettingsRecord::y], shown.y);
        if (const std::optional<SettingValue> &topmost = edits[&SettingsRecord::topmost]) {
            shown.topmost = counts_as_on(*topmost);
        }
    }

    std::unique_ptr<SharedSettingsFile> _file;
};
