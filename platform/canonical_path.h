// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The one absolute spelling of a path, as the system will find it: relative paths taken from the
// working folder, every link followed, a link whose target does not exist yet as well (a folder
// linked into a checkout still to come is made there by the first save), and the parts that do
// not exist yet kept as written. Two spellings of one folder give the same text, before its
// first save and after.
QString canonical_path(const QString &path);
