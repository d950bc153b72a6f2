#include <io.h>
#include <windows.h>

#include "settings/native_file.h"

const std::string_view NATIVE_LINE_END = "\r\n";

bool sync_to_disk(int handle) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
}
