#pragma once

#include <string>

#include "config_writer.h"

// The two settings that the save helper writes in turn. The large one takes many writes to put
// on disk, so a save cut short would leave a file that is visibly neither of the two.
inline SavedSettings small_settings() {
    return {"12,000", "21.75", "22:00", "06:00", 1500, 60, true};
}

inline SavedSettings large_settings() {
    return {"9,999", std::string(256 * 1024, '7'), "9:00", "18:00", -1200, 5, false};
}
