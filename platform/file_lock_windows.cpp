// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QDir>
#include <QThread>
#include <atomic>
#include <string>

#include "platform/file_lock.h"

namespace {

// A file that another start replaced or removed between our open and our lock is retried with
// the new one; a few rounds settle any race between starts. A file being removed cannot be
// opened until its last holder closes it, a moment later.
constexpr int ATTEMPTS = 8;
constexpr int REMOVAL_WAIT_MS = 20;

// Everyone may read, write, rename and remove the file while it is open: a start that takes over
// from a holder that does not answer must move its file out of the way.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The locked byte lies far beyond what the file holds (at 4 GiB), so that its text stays
// readable to others.
constexpr DWORD LOCK_OFFSET_HIGH = 1;

std::wstring native(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE as_handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool same_file(HANDLE held, const QString &path) {
    const HANDLE named = CreateFileW(native(path).c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(held, &a) &&
                      GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

}  // namespace

FileLock::State FileLock::acquire() {
    release();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const HANDLE file =
            CreateFileW(native(_path).c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_ACCESS_DENIED) {
                return State::failed;
            }
            QThread::msleep(REMOVAL_WAIT_MS);
            continue;
        }
        OVERLAPPED place{};
        place.OffsetHigh = LOCK_OFFSET_HIGH;
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &place)) {
            const DWORD error = GetLastError();
            // Locked by one that is removing it (a widget that ends, or a start that clears
            // what a killed one left): the path is free for a new file.
            const bool removed = error == ERROR_LOCK_VIOLATION && !same_file(file, _path);
            CloseHandle(file);
            if (removed) {
                continue;
            }
            return error == ERROR_LOCK_VIOLATION ? State::held_by_another : State::failed;
        }
        if (same_file(file, _path)) {
            // Only the foreground hand-over reads it: the lock is held all the same without it.
            const QByteArray text = _holder_text();
            DWORD written = 0;
            SetFilePointer(file, 0, nullptr, FILE_BEGIN);
            WriteFile(file, text.constData(), static_cast<DWORD>(text.size()), &written, nullptr);
            SetEndOfFile(file);
            _handle = reinterpret_cast<std::intptr_t>(file);
            return State::held;
        }
        CloseHandle(file);
    }
    return State::failed;
}

FileLock::State FileLock::take_over() {
    release();
    // The holder's file is renamed out of the way, which its sharing allows, and then removed:
    // it goes once the holder closes it, and the path is free for a new one at once. Each name
    // aside is new, as one moved aside before may still be there.
    static std::atomic<int> moved_aside = 0;
    const QString aside = QStringLiteral("%1.replaced-%2-%3")
                              .arg(_path)
                              .arg(GetCurrentProcessId())
                              .arg(++moved_aside);
    if (MoveFileExW(native(_path).c_str(), native(aside).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(native(aside).c_str());
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return State::failed;
    }
    return acquire();
}

// A save lock's holder keeps its file open without sharing its removal (see SaveLock), so the
// open for removal fails while a copy saves; a lock file's holder shares it, and holds the
// locked byte instead. The file goes by its handle, never by a name that may lead elsewhere.
bool FileLock::remove_if_free(const QString &path) {
    const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_READ | DELETE, SHARE_ALL, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    constexpr DWORD NOT_PLAIN = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    OVERLAPPED place{};
    place.OffsetHigh = LOCK_OFFSET_HIGH;
    FILE_DISPOSITION_INFO removal{};
    removal.DeleteFile = TRUE;
    const bool removed =
        GetFileInformationByHandle(file, &information) &&
        (information.dwFileAttributes & NOT_PLAIN) == 0 &&
        LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place) &&
        SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
    CloseHandle(file);
    return removed;
}

bool FileLock::holds_path() const {
    return _handle != -1 && same_file(as_handle(_handle), _path);
}

QByteArray FileLock::_read_text() const {
    const HANDLE file = CreateFileW(native(_path).c_str(), GENERIC_READ, SHARE_ALL, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    char text[32] = {};
    DWORD read = 0;
    ReadFile(file, text, sizeof text, &read, nullptr);
    CloseHandle(file);
    return QByteArray(text, static_cast<int>(read));
}

void FileLock::release() {
    if (_handle == -1) {
        return;
    }
    // Removed before it is let go: a start that opened it meanwhile then finds that the path no
    // longer names it and makes a new one, rather than hold a file that nobody else can find.
    if (holds_path()) {
        DeleteFileW(native(_path).c_str());
    }
    CloseHandle(as_handle(_handle));
    _handle = -1;
}
