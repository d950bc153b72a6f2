// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Start at login through the desktop's own per-user entry: an XDG autostart entry on Linux and
// other freedesktop systems, a value under the Run key of the user's registry on Windows.
// Nothing is kept in between: every call reads or writes the system's entry afresh, so a change
// made elsewhere (a session manager, Task Manager, a second copy of the widget) is seen.

// Whether the desktop starts the program at the next login.
bool autostart_enabled();

// Writes the entry that starts `program`, an absolute path, at login, or takes it away. False
// when that could not be done; the entry is then as it was.
bool set_autostart_enabled(bool enabled, const QString &program);
