#pragma once

#include <QString>

// The user's own folder for files that matter only while a program runs, such as the lock of a
// running widget: never the settings folder, which the widget leaves alone until it saves and
// which the user may delete at any time. On Linux and other freedesktop systems the session's
// XDG_RUNTIME_DIR, else a folder of the user's own in the temporary folder; on Windows the
// user's temporary folder. Empty when there is none that the user alone can write to.
QString runtime_folder();
