#pragma once

#include <QString>
#include <cstdint>

// Keeps the program's other copies out of a folder while one of them reads, merges and replaces
// the settings file in it. The lock is on the folder itself, so that nothing is added to the
// folder, and every way of naming it (a link, another spelling of the same path) meets the same
// lock. Held while the object lives.
//
// A copy that holds it is waited for up to SAVE_LOCK_WAIT_MS; after that, or where the folder
// cannot be locked (some network file systems), the save goes on without it: its merge still
// keeps what it read, and a copy stopped in the middle of a save must not keep every other copy
// from saving.
class SaveLock {
  public:
    explicit SaveLock(const QString &folder);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    bool held() const { return _held; }

  private:
    std::intptr_t _handle = -1;
    bool _held = false;
};

inline constexpr int SAVE_LOCK_WAIT_MS = 3000;
