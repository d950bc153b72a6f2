// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The folder that holds the settings of a portable copy: the program's own folder when a file
// named "portable" lies beside it, as the Windows zip ships one; empty otherwise, and always on
// a POSIX system, whose programs are installed by the package system.
QString portable_root();
