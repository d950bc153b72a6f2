#pragma once

#include <string_view>

// What a saved file needs from the system it is saved on.

// The line end of the system's text files, so that the settings file reads well in its editors.
extern const std::string_view NATIVE_LINE_END;

// Pushes what was written to an open file out to the disk and says whether the disk took it.
// `handle` is the file's C runtime descriptor, as QFileDevice::handle() gives it.
bool sync_to_disk(int handle);
