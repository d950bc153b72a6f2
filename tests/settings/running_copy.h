#pragma once

#include <memory>

#include "settings/setting_value.h"
#include "settings/shared_settings_file.h"

// A running copy of the program without its window: it shows what the settings file gave it at
// start, takes what a merge hands it as the widget does (texts in their text form, a place only
// from whole numbers, on-top by loose truth), and saves through the file it shares with others.
// A test edits `shown` as the user would edit the widget.
class RunningCopy {
  public:
    explicit RunningCopy(const SettingsLocations &locations)
        : _file(std::make_unique<SharedSettingsFile>(locations)) {
        const SettingsRecord start = _file->load();
        shown = {text_form(start.monthly_salary),
                 text_form(start.workdays),
                 text_form(start.start_time),
                 text_form(start.end_time),
                 static_cast<int>(whole_number(start.x).value_or(0)),
                 static_cast<int>(whole_number(start.y).value_or(0)),
                 counts_as_on(start.topmost)};
        _file->follow([this] { return shown; }, [this](const FileEdits &edits) { take(edits); });
    }

    SaveResult save(Moment now = make_moment(2026, 12, 14, 9, 30)) { return _file->save(now); }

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
        text(edits.monthly_salary, shown.monthly_salary);
        text(edits.workdays, shown.workdays);
        text(edits.start_time, shown.start_time);
        text(edits.end_time, shown.end_time);
        const auto place = [](const std::optional<SettingValue> &value, int &coordinate) {
            if (value && whole_number(*value)) {
                coordinate = static_cast<int>(*whole_number(*value));
            }
        };
        place(edits.x, shown.x);
        place(edits.y, shown.y);
        if (edits.topmost) {
            shown.topmost = counts_as_on(*edits.topmost);
        }
    }

    std::unique_ptr<SharedSettingsFile> _file;
};
