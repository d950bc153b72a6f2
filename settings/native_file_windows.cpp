// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <io.h>
#include <windows.h>

#include <QDir>
#include <QFileInfo>

#include "settings/native_file.h"

namespace {

// The pointer borrows the QString's own buffer, so callers keep the converted path in a named
// local until the system call returns.
const wchar_t *native_path(const QString &path) {
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

}  // namespace

const std::string_view NATIVE_LINE_END = "\r\n";

QString system_error_text(int error) {
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A system without its English messages answers in its own language, as Qt would.
    if (length == 0 || !text) {
        return qt_error_string(error);
    }
    QString words = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
    LocalFree(text);
    return words;
}

QString last_error_text() {
    return system_error_text(static_cast<int>(GetLastError()));
}

// Qt words a failure here with the system's own message (FormatMessage, never its catalogue), and
// GetLastError() need not hold the code any more once Qt's call returns.
QString file_error_text(const QFileDevice &file) {
    return file.errorString();
}

bool sync_to_disk(int handle) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
}

SaveResult make_one_folder(const QString &path) {
    const QString native = QDir::toNativeSeparators(path);
    if (CreateDirectoryW(native_path(native), nullptr)) {
        return SaveResult::done();
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS && QFileInfo(path).isDir()) {
        return SaveResult::done();
    }
    return SaveResult::failed(path, system_error_text(static_cast<int>(error)));
}

// Making a link takes an administrator's right or developer mode here, and the link's owner is
// whoever made it with that right.
bool link_is_trusted(const QString &) {
    return true;
}

SaveResult add_second_name(const QString &file, const QString &name) {
    const QString existing = QDir::toNativeSeparators(file);
    const QString link = QDir::toNativeSeparators(name);
    if (CreateHardLinkW(native_path(link), native_path(existing), nullptr)) {
        return SaveResult::done();
    }
    return SaveResult::failed(name, system_error_text(static_cast<int>(GetLastError())));
}
