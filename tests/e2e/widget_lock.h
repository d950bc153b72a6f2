// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDir>
#include <QString>

#include "platform/runtime_folder.h"
#include "test_files.h"

// Whether the process holds a widget's lock, which it takes once Qt has started: the user's
// runtime folder keeps one lock file per settings folder, which holds the process id of the widget
// that has it.
inline bool holds_a_widget_lock(qint64 pid) {
    const QDir folder(runtime_folder().path);
    for (const QString &name : folder.entryList({"daygild-*.lock"}, QDir::Files)) {
        if (read_file(folder.filePath(name)).trimmed() == QByteArray::number(pid)) {
            return true;
        }
    }
    return false;
}
