// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/runtime_folder.h"

// The rule behind runtime_folder() on POSIX systems, with the folder it looks in given: the
// shared temporary folder (/tmp), whatever TMPDIR says.
RuntimeFolder runtime_folder_in(const QString &shared_folder);
