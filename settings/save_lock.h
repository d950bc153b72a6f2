// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

// Keeps the program's other copies out of a settings folder while one of them reads, merges and
// replaces the settings file in it. The lock is the system's (flock, LockFileEx on Windows) on a
// file that only this program opens, one per settings folder in the user's one runtime folder,
// named after the folder's canonical path: so every way of naming the folder meets one lock, no
// other program's lock (a backup script's `flock DIR`) is shared, and nothing is added to the
// settings folder. The system lets go when a copy ends, however it ends. Held while the object
// lives; on Linux and the like the file goes with it, and on Windows, where it stays, the next
// start of a widget removes it while no copy has it open (see remove_stale_runtime_files).
//
// A copy that holds it is waited for up to `wait_ms`, polled, never longer: the window's thread
// must not stall behind a copy stopped in the middle of a save. The save merges, and checks just
// before it replaces the file that the file is still the one it merged, so a save that goes on
// without the lock loses nothing either.
class SaveLock {
  public:
    enum class State {
        held,
        busy,         // another copy holds it
        unavailable,  // no lock file (none given, or it cannot be made)
    };

    SaveLock(const QString &lock_file, int wait_ms);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    State state() const { return _state; }

  private:
    QString _lock_file;
    std::intptr_t _handle = -1;
    State _state = State::unavailable;
};
