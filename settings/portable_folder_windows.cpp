// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <string>

#include "settings/portable_folder.h"

namespace {

// The program's own path as Windows started it, with no QCoreApplication needed yet.
QString program_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return QDir::fromNativeSeparators(QString::fromStdWString(path));
        }
        path.resize(path.size() * 2);  // a long path, cut off
    }
}

}  // namespace

QString portable_root() {
    const QString program = program_path();
    if (program.isEmpty()) {
        return {};
    }
    const QString folder = QFileInfo(program).absolutePath();
    return QFileInfo(QDir(folder).filePath(QStringLiteral("portable"))).isFile() ? folder
                                                                                 : QString();
}
