// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "settings/locations.h"
#include "settings/native_file.h"
#include "settings/save_result.h"
#include "settings/settings_record.h"

// The file text: the members in the order of SETTINGS, two-space indent, no line end after the
// closing brace, non-ASCII text written as itself.
std::string settings_file_text(const SavedSettings &settings,
                               std::string_view line_end = NATIVE_LINE_END);

// The folders a save needs: CONFIG_DIR, and the folder of the file that a link standing for
// CONFIG_FILE names. Links on the way whose targets are missing have their targets made (see
// make_folder). Fails, before anything is made or written, where the locations cannot be reached
// or CONFIG_DIR or CONFIG_FILE is a link of another user's (see check_link_owners).
SaveResult make_settings_folders(const SettingsLocations &locations);

// Asked just before the new text takes the old file's place: whether that may still happen.
using StillCurrent = std::function<bool()>;

// Replaces CONFIG_FILE, in the folders that make_settings_folders made, as a whole: the text goes
// to a temporary file in the same folder (see TemporaryFile) that is renamed over the old one only
// once complete and on the disk, so a crash or a full disk leaves the old file or the new one,
// never a torn one. A CONFIG_FILE that is a symbolic link stays one: the file it names is
// replaced. Anything there but a regular file (a folder, a device, a named pipe, a socket) is left
// alone and the save fails. Where the folder of the file refuses the temporary file but the file
// is writable, the file is rewritten in place instead (see rewrite_in_place).
//
// `still_current`, when given, is asked once the text is on the disk and just before it replaces
// the file (or, in place, before the rewrite); when it says no, nothing is replaced and the save
// fails.
SaveResult save_settings_file(const SettingsLocations &locations, const SavedSettings &settings,
                              const StillCurrent &still_current = {});
