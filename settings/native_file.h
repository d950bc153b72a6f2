// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileDevice>
#include <QString>
#include <string_view>

#include "settings/save_result.h"

// What a saved file needs from the system it is saved on.

// The line end of the system's text files, so that the settings file reads well in its editors.
extern const std::string_view NATIVE_LINE_END;

// Pushes what was written to an open file out to the disk and says whether the disk took it.
// `handle` is the file's C runtime descriptor, as QFileDevice::handle() gives it.
bool sync_to_disk(int handle);

// The system's words for an error code (errno, or GetLastError() on Windows) in English, whatever
// the locale and the translations the program loaded: a line on standard error reads in one
// language, and Qt's own error texts come translated once its catalogue is loaded.
QString system_error_text(int error);

// system_error_text for the system call that failed last in this thread (errno, GetLastError()):
// to be asked at once, before another call can change the code.
QString last_error_text();

// Why an operation on `file` failed just now, in the words of system_error_text where the system
// gives its code: Qt's own errorString() comes from Qt's catalogue on POSIX systems.
QString file_error_text(const QFileDevice &file);

// Makes the one folder `path` in a folder that exists, for its user alone whatever the umask: the
// settings hold the salary. A folder that is there already, or a link to one, is fine, and keeps
// its own permissions.
SaveResult make_one_folder(const QString &path);

// Whether the symbolic link `link` itself, not what it names, belongs to the user the program runs
// as or to the system's administrator: anyone else who may write a folder on the way could point
// it at any file of the user's.
bool link_is_trusted(const QString &link);

// Gives the file `file` the second name `name` in the same folder (a hard link), never in place
// of anything that has that name already. Fails where the file system has no such links (FAT).
SaveResult add_second_name(const QString &file, const QString &name);
