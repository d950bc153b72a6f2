// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <array>

#include "settings/save_result.h"

// Where the settings file lives, and the two older places read when it is missing or unusable.
struct SettingsLocations {
    QString CONFIG_ROOT;
    QString CONFIG_DIR;
    QString CONFIG_FILE;
    std::array<QString, 2> LEGACY_CONFIG_FILES;
    // Why the environment names a settings root that no path of this program can reach (see
    // NamedFolder), or empty. The paths above then name a twin of it: nothing is read there,
    // nothing saved.
    QString unreachable;

    static SettingsLocations under(const QString &root);

    // The folder of a portable copy (see portable_root); else APPDATA when it is set and not
    // empty, else the home folder (see home_folder). An empty APPDATA would put the settings
    // relative to whatever folder the program happened to start in. A root that cannot be
    // reached is said here on standard error; the program asks once, at its start.
    static SettingsLocations from_environment();

    // A save stops here when the root cannot be reached.
    SaveResult reach() const;
};
