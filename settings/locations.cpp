#include "settings/locations.h"

#include <QDir>

#include "settings/home_folder.h"
#include "settings/portable_folder.h"

SettingsLocations SettingsLocations::under(const QString &root) {
    const QDir base(root);
    return {
        .CONFIG_ROOT = root,
        .CONFIG_DIR = base.filePath(QStringLiteral("Goldmere")),
        .CONFIG_FILE = base.filePath(QStringLiteral("Goldmere/settings.json")),
        .LEGACY_CONFIG_FILES = {base.filePath(QStringLiteral("Pursewell/settings.json")),
                                base.filePath(QStringLiteral("Coinhaven/settings.json"))},
    };
}

SettingsLocations SettingsLocations::from_environment() {
    if (const QString portable = portable_root(); !portable.isEmpty()) {
        return under(portable);
    }
    const QString appdata = qEnvironmentVariable("APPDATA");
    return under(appdata.isEmpty() ? home_folder() : appdata);
}
