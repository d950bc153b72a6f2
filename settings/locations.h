#pragma once

#include <QString>
#include <array>

// Where the settings file lives, and the two older places read when it is missing or unusable.
struct SettingsLocations {
    QString CONFIG_ROOT;
    QString CONFIG_DIR;
    QString CONFIG_FILE;
    std::array<QString, 2> LEGACY_CONFIG_FILES;

    static SettingsLocations under(const QString &root);

    // The folder of a portable copy (see portable_root); else APPDATA when it is set and not
    // empty, else the home folder (see home_folder). An empty APPDATA would put the settings
    // relative to whatever folder the program happened to start in.
    static SettingsLocations from_environment();
};
