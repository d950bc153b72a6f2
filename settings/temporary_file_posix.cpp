// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "settings/native_file.h"
#include "settings/temporary_file.h"

namespace {

// Makes, fills and renames a save's new file with POSIX calls. The constructor creates it and sets
// its permission bits, write_and_close() empties the text into it and syncs it, and
// rename_over_target() puts it in place. `_handle` is -1 whenever no descriptor is owned, and the
// destructor unlinks a file that was opened but not renamed.
constexpr mode_t NEW_FILE_BITS = 0600;

mode_t bits_for(const QString &target) {
    struct stat status {};
    return ::stat(QFile::encodeName(target).constData(), &status) == 0 ? status.st_mode & 07777
                                                                       : NEW_FILE_BITS;
}

}  // namespace

TemporaryFile::TemporaryFile(const QString &target) : _target(target) {
    const mode_t bits = bits_for(target);
    // Starts as EEXIST to enter the loop; only a name already in use leads to another draw, any
    // other error ends it.
    int error = EEXIST;
    for (int draw = 0; draw < NAME_DRAWS && error == EEXIST; ++draw) {
        _path = _drawn_name(target);
        // Created with 0600 even where the target is wider, say 0644: the final bits come with
        // fchmod, which the umask does not touch.
        _handle = ::open(QFile::encodeName(_path).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_BITS);
        error = _handle < 0 ? errno : 0;
    }
    if (_handle < 0) {
        _opened = SaveResult::failed(_target, system_error_text(error));
        return;
    }
    // The umask only ever takes bits away; the file it replaces may have more, or fewer.
    if (::fchmod(static_cast<int>(_handle), bits) != 0) {
        _opened = SaveResult::failed(_target, system_error_text(errno));
        // With `_opened` failed the destructor will not unlink, so the file is closed and removed
        // here.
        _close();
        ::unlink(QFile::encodeName(_path).constData());
    }
}

TemporaryFile::~TemporaryFile() {
    _close();
    if (_opened && !_renamed) {
        ::unlink(QFile::encodeName(_path).constData());
    }
}

SaveResult TemporaryFile::write_and_close(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(static_cast<int>(_handle), text.data(), text.size());
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A short write with no error is a full disk or a size limit said the next time round.
        if (written <= 0) {
            return SaveResult::failed(_target, system_error_text(written < 0 ? errno : ENOSPC));
        }
        // A write may take only part: after 4096 of 5000 bytes, the next round writes the other
        // 904.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!sync_to_disk(static_cast<int>(_handle))) {
        return SaveResult::failed(_target, system_error_text(errno));
    }
    const int handle = static_cast<int>(_handle);
    // Given up before the close, even one that fails, so that _close() cannot close the number
    // again once it may belong to another file.
    _handle = -1;
    if (::close(handle) != 0) {
        return SaveResult::failed(_target, system_error_text(errno));
    }
    return SaveResult::done();
}

SaveResult TemporaryFile::rename_over_target() {
    if (::rename(QFile::encodeName(_path).constData(), QFile::encodeName(_target).constData()) !=
        0) {
        return SaveResult::failed(_target, system_error_text(errno));
    }
    // From here on the destructor must leave the path alone.
    _renamed = true;
    return SaveResult::done();
}

void TemporaryFile::_close() {
    if (_handle >= 0) {
        ::close(static_cast<int>(_handle));
        _handle = -1;
    }
}
