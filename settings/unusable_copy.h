// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include "engine/clock.h"
#include "settings/save_result.h"

// Kept copies that stay beside the settings file, so that a file broken every day cannot fill its
// folder.
inline constexpr int KEPT_UNUSABLE_COPIES = 5;

// Keeps the settings file `file`, which could not be used, beside it under a name for the local
// moment `now`: settings.unreadable-20261214-093000.json, or the same with "-2", "-3" and on
// before ".json" where that name is taken; nothing is ever overwritten. The name says
// "unreadable" for what is unusable: the copies kept so far, and whatever their users do with
// them, go by it. Where the file system allows, the copy is a second name of the file itself (a
// hard link): it costs no time and no space whatever the size, and keeps the permission bits and
// the owner. Elsewhere (FAT, or a file of another user's where the system lets only its owner link
// it) it is a copy of the bytes, for its user alone (0600) and on the disk before this returns.
// `copy` receives the copy's path.
SaveResult keep_unusable_file(const QString &file, Moment now, QString &copy);

// Once the save that replaced it went through: only KEPT_UNUSABLE_COPIES copies stay in the
// folder of `copy`, `copy` always among them, then the newest of the others by the moment in
// their names. Copies dated more than a couple of days after `now` come last: they were made
// while the clock ran ahead, and must not push out the copies made since.
void remove_old_copies(const QString &copy, Moment now);
