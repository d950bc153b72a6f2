#pragma once

#include <string_view>

#include "engine/clock.h"
#include "settings/locations.h"

// Kept copies that stay in the settings folder, so that a file broken every day cannot fill it.
inline constexpr int KEPT_UNREADABLE_COPIES = 5;

// Keeps `bytes`, those of a settings file that could not be used, in a new file in CONFIG_DIR
// named for the local moment `now`: settings.unreadable-20261214-093000.json, or the same with
// "-2", "-3" and on before ".json" where that name is taken; nothing is ever overwritten. Then
// only the newest KEPT_UNREADABLE_COPIES copies stay, the new one always among them. False when
// the copy is not whole on disk; a part of one is removed.
bool keep_unreadable_copy(const SettingsLocations &locations, std::string_view bytes, Moment now);
