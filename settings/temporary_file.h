// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "settings/save_result.h"

// A save's own new file beside the file it replaces, renamed over that one only once whole and
// on the disk. Made exclusively (never a file that is there already), written unbuffered, so
// that a refused write fails here rather than later, and removed again unless renamed. It takes
// the permission bits of the file it replaces; a file that was not there gets 0600 whatever the
// umask, as the settings are nobody else's business.
class TemporaryFile {
  public:
    // Beside `target`, the file it is to replace; opened() says whether it was made.
    explicit TemporaryFile(const QString &target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Done when the file was made; else why not, with the reason of the system.
    const SaveResult &opened() const { return _opened; }
    // Writes `text` whole, pushes it out to the disk and closes the file.
    SaveResult write_and_close(std::string_view text);
    // Puts the file in the place of the target, in one step.
    SaveResult rename_over_target();

  private:
    // Names are drawn at random; a few draws find a free one among any that a crash left behind.
    static constexpr int NAME_DRAWS = 64;
    // `target` with a random suffix, in the same folder.
    static QString _drawn_name(const QString &target);
    void _close();

    QString _target;
    QString _path;
    // A descriptor, or a HANDLE on Windows.
    std::intptr_t _handle = -1;
    bool _renamed = false;
    SaveResult _opened;
};
