// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include "settings/config_writer.h"
#include "test_files.h"

// What the save tests look at: the exact bytes a save should leave, the bytes it did leave, and
// anything else it left in the settings folder.

inline QByteArray file_text(const SavedSettings &settings) {
    const std::string text = settings_file_text(settings);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Everything in the settings folder besides the settings file: left-over temporary files.
inline QStringList stray_files(const SettingsLocations &locations) {
    QStringList names =
        QDir(locations.CONFIG_DIR)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("settings.json"));
    return names;
}
