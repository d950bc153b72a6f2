// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include "settings/save_result.h"

// Settings where a dotfile manager puts them: the settings file, the settings folder or any
// folder above it may be a symbolic link, into a repository that may not be checked out yet.

// The end of the chain of links that `path` may start, followed as far as it goes: the file a
// save replaces. The save renames its new file over that one, so a link stays a link.
QString final_file(const QString &path);

// Fails, naming the link, when a symbolic link on the chain that `path` starts belongs to neither
// the user nor root (see link_is_trusted): a save through it would write wherever its owner chose.
SaveResult check_link_owners(const QString &path);

// Makes the folder `path` and the folders missing above it. A link on the way whose target is
// missing has its target made, folders above it included, as for a link to a file.
SaveResult make_folder(const QString &path);
