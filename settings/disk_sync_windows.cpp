/*
 * Finds the system handle behind a C runtime descriptor and flushes it.
 */
#include <io.h>
#include <windows.h>

#include "disk_sync.h"

bool sync_to_disk(int handle) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
}
