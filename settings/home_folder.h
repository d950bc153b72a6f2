// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// A folder as the environment names it. A POSIX system names files by bytes and Qt by UTF-16: a
// name that is not UTF-8 decodes to U+FFFD, which names another folder, one the user never
// meant. Such a name comes with why the folder cannot be reached.
struct NamedFolder {
    QString path;         // empty when nothing names it
    QString unreachable;  // empty when `path` is the folder meant; else `path` is only its twin
};

// The folder that the environment variable `name` holds.
NamedFolder folder_from_environment(const char *name);

// The home folder of the account the program runs as. Where HOME is unset or empty (a service,
// a job started with a bare environment), a POSIX system's user database names it: Qt would
// answer the root of the file system, which only root may write to.
NamedFolder home_folder();
