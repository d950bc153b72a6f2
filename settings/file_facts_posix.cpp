// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <sys/stat.h>

#include "settings/file_facts.h"

// Identifies an open file by device and inode and reads its last write time, through the
// descriptor and not a path, so a rename meanwhile cannot swap in another file's facts.
FileFacts facts_of(int handle) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return {};
    }
    const auto modified = std::chrono::seconds(status.st_mtim.tv_sec) +
                          std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(modified))};
}
