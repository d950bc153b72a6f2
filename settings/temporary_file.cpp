// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/temporary_file.h"

#include <QRandomGenerator>

// Draws a candidate name for a save's new file: the target's name, a dot and six random letters or
// digits, like "settings.json.a8Kd2Z".
QString TemporaryFile::_drawn_name(const QString &target) {
    static constexpr char LETTERS[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i) {
        // 0 to 61, leaving out the closing NUL.
        name += QLatin1Char(LETTERS[QRandomGenerator::global()->bounded(62)]);
    }
    return name;
}
