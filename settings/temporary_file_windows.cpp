// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QDir>

#include "settings/native_file.h"
#include "settings/temporary_file.h"

namespace {

// Makes, fills and renames a save's new file with Win32 calls. The constructor creates it under a
// drawn name, write_and_close() writes, flushes and closes it, and rename_over_target() moves it
// over the target. A `_handle` of -1 means nothing is open, and the destructor deletes a file that
// was opened but not renamed.
const wchar_t *native(const QString &path) {
    // Points into the string's own data, so `path` must outlive its use.
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

SaveResult failed_here(const QString &path) {
    // Reads the thread's last error, so it has to come straight after the call that failed.
    return SaveResult::failed(path, system_error_text(static_cast<int>(GetLastError())));
}

}  // namespace

TemporaryFile::TemporaryFile(const QString &target) : _target(QDir::toNativeSeparators(target)) {
    DWORD error = ERROR_FILE_EXISTS;
    for (int draw = 0; draw < NAME_DRAWS && error == ERROR_FILE_EXISTS; ++draw) {
        _path = _drawn_name(_target);
        // CREATE_NEW refuses a name in use with ERROR_FILE_EXISTS, which draws another; share mode
        // 0 keeps others from opening the file while it is written.
        const HANDLE file = CreateFileW(native(_path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (file != INVALID_HANDLE_VALUE) {
            _handle = reinterpret_cast<std::intptr_t>(file);
        }
    }
    if (error != ERROR_SUCCESS) {
        _opened = SaveResult::failed(_target, system_error_text(static_cast<int>(error)));
    }
}

TemporaryFile::~TemporaryFile() {
    // Closed first, as the handle shares no delete access and DeleteFileW would fail while it is
    // open.
    _close();
    if (_opened && !_renamed) {
        DeleteFileW(native(_path));
    }
}

SaveResult TemporaryFile::write_and_close(std::string_view text) {
    const auto file = reinterpret_cast<HANDLE>(_handle);
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0) {
            return failed_here(_target);
        }
        text.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) {
        return failed_here(_target);
    }
    // Cleared before closing, so the destructor does not close the handle a second time.
    _handle = -1;
    if (!CloseHandle(file)) {
        return failed_here(_target);
    }
    return SaveResult::done();
}

SaveResult TemporaryFile::rename_over_target() {
    // Replaces a target that exists, and returns only once the move has reached the disk.
    if (!MoveFileExW(native(_path), native(_target),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return failed_here(_target);
    }
    _renamed = true;
    return SaveResult::done();
}

void TemporaryFile::_close() {
    if (_handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(_handle));
        _handle = -1;
    }
}
