/*
 * Flushes one descriptor with fsync, starting over when a signal interrupts it.
 */
#include <cerrno>

#include <unistd.h>

#include "disk_sync.h"

bool sync_to_disk(int handle) {
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}
