// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include <locale.h>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/native_file.h"

const std::string_view NATIVE_LINE_END = "\n";

QString system_error_text(int error) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return QString::fromLocal8Bit(c_locale ? strerror_l(error, c_locale) : std::strerror(error));
}

QString last_error_text() {
    return system_error_text(errno);
}

// Qt's file engine sets the error of a failed call from errno and makes no call after it.
QString file_error_text(const QFileDevice &) {
    return last_error_text();
}

bool sync_to_disk(int handle) {
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

SaveResult make_one_folder(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0) {
        // A umask may take the owner's own bits too, and leave a folder no save can write into.
        if (::chmod(name.constData(), 0700) != 0) {
            return SaveResult::failed(path, last_error_text());
        }
        return SaveResult::done();
    }
    const int error = errno;
    if (error == EEXIST && QFileInfo(path).isDir()) {
        return SaveResult::done();
    }
    return SaveResult::failed(path, system_error_text(error));
}

bool link_is_trusted(const QString &link) {
    struct stat status {};
    if (::lstat(QFile::encodeName(link).constData(), &status) != 0) {
        return false;
    }
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

SaveResult add_second_name(const QString &file, const QString &name) {
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0) {
        return SaveResult::done();
    }
    return SaveResult::failed(name, system_error_text(errno));
}
