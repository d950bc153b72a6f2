// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// What Qt's platform plug-ins can do here, found out before Qt starts: Qt aborts the program when
// no plug-in of the name asked for is installed, or when one starts and then cannot go on.

// The names of the installed platform plug-ins, as -platform and QT_QPA_PLATFORM take them (in
// lower case, sorted), read from the plug-ins' descriptions without loading them.
QStringList installed_qt_platforms();

enum class PlatformTrial { starts, fails, undecided };

// Starts Qt on `platforms` (as QT_QPA_PLATFORM takes them) in a child process that ends at once:
// whether Qt comes up there with a screen, or, when the child takes longer than `wait_ms`,
// undecided. What the child prints goes nowhere.
PlatformTrial try_qt_platforms(const QString &platforms, int wait_ms);
