// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include "settings/save_lock.h"

namespace {

constexpr int RETRY_MS = 5;

}  // namespace

// The file stays once made: Windows refuses to open a file whose removal is pending, which would
// turn a waiter away. The lock is on its first byte, and Windows lets go of it when the handle
// closes or the copy ends.
SaveLock::SaveLock(const QString &lock_file, int wait_ms) : _lock_file(lock_file) {
    if (lock_file.isEmpty()) {
        return;
    }
    const QString native = QDir::toNativeSeparators(_lock_file);
    const HANDLE file = CreateFileW(
        reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    _handle = reinterpret_cast<std::intptr_t>(file);
    const QDeadlineTimer deadline(wait_ms);
    for (;;) {
        OVERLAPPED first_byte{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &first_byte)) {
            _state = State::held;
            return;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION) {
            return;
        }
        if (deadline.hasExpired()) {
            _state = State::busy;
            return;
        }
        QThread::msleep(RETRY_MS);
    }
}

SaveLock::~SaveLock() {
    if (_handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(_handle));
    }
}
