// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <shlobj.h>
#include <windows.h>

#include <QDir>

#include "platform/runtime_folder.h"

// The user's local application data, found by its known folder rather than by %TEMP% or
// %LOCALAPPDATA%, which one start may have set otherwise than another. It lies in the user's own
// profile, which other users cannot write to.
RuntimeFolder runtime_folder() {
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &known) != S_OK) {
        CoTaskMemFree(known);
        return {{}, QStringLiteral("the local application data folder is unknown")};
    }
    const QString folder = QDir(QDir::fromNativeSeparators(QString::fromWCharArray(known)))
                               .filePath(QStringLiteral(DAYGILD_PRODUCT_NAME));
    CoTaskMemFree(known);
    if (!QDir().mkpath(folder)) {
        return {{}, QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(folder))};
    }
    return {folder, {}};
}
