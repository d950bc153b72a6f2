#include <cerrno>

#include <unistd.h>

#include "settings/native_file.h"

const std::string_view NATIVE_LINE_END = "\n";

bool sync_to_disk(int handle) {
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}
