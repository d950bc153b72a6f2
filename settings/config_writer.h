#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "settings/locations.h"
#include "settings/native_file.h"

// What a save writes, taken from the live fields and the window at the moment of the save.
struct SavedSettings {
    std::string monthly_salary;
    std::string workdays;
    std::string start_time;
    std::string end_time;
    int x = 0;
    int y = 0;
    bool topmost = true;
};

// The file text: seven members in a fixed order, two-space indent, no line end after the
// closing brace, non-ASCII text written as itself.
std::string settings_file_text(const SavedSettings &settings,
                               std::string_view line_end = NATIVE_LINE_END);

// Creates CONFIG_DIR if needed and replaces CONFIG_FILE as a whole: the text goes to a
// temporary file in the same folder that is renamed over the old one only once complete, so a
// crash or a full disk leaves the old file or the new one, never a torn one. A CONFIG_FILE that
// is a symbolic link stays one: the file it names is replaced, its folder created as CONFIG_DIR
// is. Where the folder refuses the temporary file but the settings file is writable, the file is
// rewritten in place instead (see rewrite_in_place). False on failure.
bool save_settings_file(const SettingsLocations &locations, const SavedSettings &settings);

// save_settings_file for a CONFIG_FILE that held `unusable` bytes at start (see
// load_config_and_unusable_file): before the first save replaces it, they are kept beside it
// (see keep_unreadable_copy) and `unusable` is emptied. While they cannot be kept, the file is
// left as it is and the save fails: losing the user's only copy is worse than losing an edit.
bool save_settings_file(const SettingsLocations &locations, const SavedSettings &settings,
                        std::optional<std::string> &unusable, Moment now);
