// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/settings_merge.h"

namespace {

// Calls `each` with the matching members of the live settings, the record, the edits and the
// edit times, in the order of the file.
template <class Each>
void for_each_member(Each each) {
    each(&SavedSettings::monthly_salary, &SettingsRecord::monthly_salary,
         &FileEdits::monthly_salary, &EditTimes::monthly_salary);
    each(&SavedSettings::workdays, &SettingsRecord::workdays, &FileEdits::workdays,
         &EditTimes::workdays);
    each(&SavedSettings::start_time, &SettingsRecord::start_time, &FileEdits::start_time,
         &EditTimes::start_time);
    each(&SavedSettings::end_time, &SettingsRecord::end_time, &FileEdits::end_time,
         &EditTimes::end_time);
    each(&SavedSettings::x, &SettingsRecord::x, &FileEdits::x, &EditTimes::x);
    each(&SavedSettings::y, &SettingsRecord::y, &FileEdits::y, &EditTimes::y);
    each(&SavedSettings::topmost, &SettingsRecord::topmost, &FileEdits::topmost,
         &EditTimes::topmost);
}

}  // namespace

bool FileEdits::empty() const {
    bool none = true;
    for_each_member([&](auto, auto, auto edit, auto) { none = none && !(this->*edit); });
    return none;
}

void EditTimes::mark(const SavedSettings &before, const SavedSettings &after, Time now) {
    for_each_member([&](auto shown, auto, auto, auto time) {
        if (before.*shown != after.*shown) {
            this->*time = now;
        }
    });
}

FileEdits edits_to_take(const std::optional<SettingsRecord> &base, const SettingsRecord &file,
                        EditTimes::Time file_changed, const SavedSettings &synced,
                        const SavedSettings &live, const EditTimes &edited) {
    FileEdits edits;
    for_each_member([&](auto shown, auto member, auto edit, auto time) {
        const bool moved_here = live.*shown != synced.*shown;
        const bool moved_there = !base || !same_value((*base).*member, file.*member);
        if (moved_there && (!moved_here || file_changed > edited.*time)) {
            edits.*edit = file.*member;
        }
    });
    return edits;
}

SavedSettings synced_after_taking(const SavedSettings &synced, const SavedSettings &before,
                                  const SavedSettings &after) {
    SavedSettings result = synced;
    for_each_member([&](auto shown, auto, auto, auto) {
        if (before.*shown != after.*shown) {
            result.*shown = after.*shown;
        }
    });
    return result;
}

SettingsRecord record_of(const SavedSettings &settings) {
    SettingsRecord record;
    record.monthly_salary = settings.monthly_salary;
    record.workdays = settings.workdays;
    record.start_time = settings.start_time;
    record.end_time = settings.end_time;
    record.x = std::int64_t{settings.x};
    record.y = std::int64_t{settings.y};
    record.topmost = settings.topmost;
    return record;
}

bool same_value(const SettingValue &a, const SettingValue &b) {
    return a.index() == b.index() && text_form(a) == text_form(b);
}
