// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <string_view>

#include "settings/save_result.h"

// Replaces the text of an existing file by writing over it, for a folder where no file can be
// created beside it. Not atomic, so it keeps the old text and puts it back when any step of the
// new one fails: a full disk or a failing write leaves the old file. Only a crash in the middle
// can leave a mix of both. Fails when the new text is not in place.
SaveResult rewrite_in_place(const QString &path, std::string_view text);
