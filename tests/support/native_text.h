// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include "settings/config_writer.h"

// A settings file text as this system writes it: CR LF on Windows, LF elsewhere.
inline QByteArray native_text(QByteArray text) {
    return text.replace("\n", QByteArray(NATIVE_LINE_END.data(), NATIVE_LINE_END.size()));
}
