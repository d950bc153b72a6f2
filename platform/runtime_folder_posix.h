#pragma once

#include "platform/runtime_folder.h"

// The rule behind runtime_folder() on POSIX systems, with the two folders it looks in given:
// the folder that holds the users' session folders (/run/user) and the shared temporary folder
// (/tmp).
RuntimeFolder runtime_folder_in(const QString &session_folders, const QString &shared_folder);
