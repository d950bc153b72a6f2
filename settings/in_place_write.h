#pragma once

#include <QString>
#include <string_view>

// Replaces the text of an existing file by writing over it, for a folder where no file can be
// created beside it. Not atomic, so it keeps the old text and puts it back when any step of the
// new one fails: a full disk or a failing write leaves the old file. Only a crash in the middle
// can leave a mix of both. False when the new text is not in place.
bool rewrite_in_place(const QString &path, std::string_view text);
