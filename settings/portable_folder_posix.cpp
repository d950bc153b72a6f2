// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/portable_folder.h"

QString portable_root() {
    return {};
}
