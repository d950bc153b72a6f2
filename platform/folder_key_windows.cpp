// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/canonical_path.h"
#include "platform/folder_key.h"

// Qt gives the parts that exist as they are written on disk, but not the parts still to be made.
QString folder_key(const QString &folder) {
    return canonical_path(folder).toCaseFolded();
}
