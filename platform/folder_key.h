// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The name by which the widgets of one user know a settings folder: its canonical path, compared
// as the system compares names. On Windows, whose file systems ignore case, in one case, so that
// APPDATA written in any capitals, the drive's letter too, names one folder.
QString folder_key(const QString &folder);
