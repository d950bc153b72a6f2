// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "settings/config_writer.h"

// The settings already on disk when a save test starts.
inline SavedSettings previous_settings() {
    return {"8000", "20", "8:30", "17:30", 0, 0, true};
}

// The settings a test saves: a file of real size, 146 bytes with LF line ends.
inline SavedSettings small_settings() {
    return {"12,000", "21.75", "22:00", "06:00", 1500, 60, true};
}

// The settings saved once a fault has cleared, different from both of the above.
inline SavedSettings next_settings() {
    return {"15,500", "22", "08:00", "16:30", -40, 12, false};
}

// A file far larger than any real one, saved in turn with the small one by the kill test so that
// some kills land in the middle of writing it.
inline SavedSettings large_settings() {
    return {"9,999", std::string(256 * 1024, '7'), "9:00", "18:00", -1200, 5, false};
}

// A save of the writer alone, as a running copy makes it but for the merge: the folders, then the
// file.
inline SaveResult save_folders_and_file(const SettingsLocations &locations,
                                        const SavedSettings &settings) {
    if (SaveResult made = make_settings_folders(locations); !made) {
        return made;
    }
    return save_settings_file(locations, settings);
}
