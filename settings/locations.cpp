// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/locations.h"

#include <QDir>
#include <cstdio>

#include "settings/home_folder.h"
#include "settings/portable_folder.h"

// Joins fixed names onto one root to get the settings paths, without touching the disk. The root
// is chosen first, and any reason it cannot be reached travels with the paths until reach() turns
// it into a failed SaveResult.
SettingsLocations SettingsLocations::under(const QString &root) {
    const QDir base(root);
    return {
        .CONFIG_ROOT = root,
        .CONFIG_DIR = base.filePath(QStringLiteral("Goldmere")),
        .CONFIG_FILE = base.filePath(QStringLiteral("Goldmere/settings.json")),
        .LEGACY_CONFIG_FILES = {base.filePath(QStringLiteral("Pursewell/settings.json")),
                                base.filePath(QStringLiteral("Coinhaven/settings.json"))},
        .unreachable = {},
    };
}

SettingsLocations SettingsLocations::from_environment() {
    if (const QString portable = portable_root(); !portable.isEmpty()) {
        return under(portable);
    }
    NamedFolder root = folder_from_environment("APPDATA");
    // Only an empty path falls back: a root that has both a path and a reason keeps them.
    if (root.path.isEmpty()) {
        root = home_folder();
    }
    SettingsLocations locations = under(root.path);
    // under() leaves the reason empty, so it is copied after that call; otherwise reach() would
    // report success.
    locations.unreachable = root.unreachable;
    if (!locations.unreachable.isEmpty()) {
        std::fprintf(stderr, "daygild: %s; the settings are neither read nor saved\n",
                     qPrintable(locations.unreachable));
    }
    return locations;
}

SaveResult SettingsLocations::reach() const {
    return unreachable.isEmpty() ? SaveResult::done()
                                 : SaveResult::failed(CONFIG_ROOT, unreachable);
}
