// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <cstdint>

// What the system says of an open file beyond its bytes.
struct FileFacts {
    // Which file it is on its disk, whatever name it goes by: a file renamed over it is another.
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    // When its bytes last changed: the moment of the change that the file holds.
    std::chrono::system_clock::time_point modified{};

    bool same_file(const FileFacts &other) const {
        return device == other.device && index == other.index;
    }
};

// `handle` is the file's C runtime descriptor, as QFileDevice::handle() gives it; all zero when
// the system does not answer.
FileFacts facts_of(int handle);
