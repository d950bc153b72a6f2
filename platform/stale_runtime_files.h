// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <cstdint>

#include "platform/runtime_folder.h"

// What copies of the program that were killed left in the user's runtime folder: the lock files
// of widgets and the save locks that nobody holds, and the requests of starts that are gone.
// Each widget removes its own files as it ends, but a killed one cannot, and the files would pile
// up, one per settings folder ever used. A start that runs clears them all, whatever settings
// folder they belong to. Only the program's own names, only plain files, never through a link.
//
// A request is taken for abandoned only when the start that left it no longer runs and the
// request is much older than a start ever waits with it: a start that waits is never left
// without its request, which it would take for an answer.
void remove_stale_runtime_files(const RuntimeFolder &runtime = runtime_folder());

// What differs between the systems.
// Whether a process of this id runs now, stopped ones included.
bool process_running(std::int64_t process);
// Whether the path names a plain file of this user's itself, not through a link.
bool own_plain_file(const QString &path);
