// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/canonical_path.h"
#include "platform/folder_key.h"

QString folder_key(const QString &folder) {
    return canonical_path(folder);
}
