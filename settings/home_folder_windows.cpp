// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <QDir>

#include "settings/home_folder.h"

// The environment holds UTF-16 here, which every QString can hold.
NamedFolder folder_from_environment(const char *name) {
    return {qEnvironmentVariable(name), {}};
}

// Qt asks Windows for the account's profile folder, whatever the environment holds.
NamedFolder home_folder() {
    return {QDir::homePath(), {}};
}
