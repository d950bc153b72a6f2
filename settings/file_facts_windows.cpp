// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <io.h>
#include <windows.h>

#include "settings/file_facts.h"

namespace {

// FILETIME counts 100 ns steps from 1601; the system clock counts from 1970.
constexpr std::int64_t STEPS_FROM_1601_TO_1970 = 116444736000000000;

}  // namespace

// The descriptor keeps ownership of the handle borrowed here, so it is not closed.
FileFacts facts_of(int handle) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &information)) {
        return {};
    }
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32. A
    // joined count of 116444736010000000 leaves 10000000 steps, one second into 1970.
    const std::int64_t steps = (std::int64_t{information.ftLastWriteTime.dwHighDateTime} << 32 |
                                information.ftLastWriteTime.dwLowDateTime) -
                               STEPS_FROM_1601_TO_1970;
    // The index is unique only within its volume, hence the serial number beside it.
    return {information.dwVolumeSerialNumber,
            std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow,
            std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(steps)))};
}
