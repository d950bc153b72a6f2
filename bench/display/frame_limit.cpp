// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "frame_limit.h"

#include <QtGlobal>

// Finds the frame count among the arguments, and presets Qt's platform, which takes effect only
// before the QApplication is constructed.
std::optional<std::int64_t> frame_limit(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf("--frames");
    if (at < 0 || at + 1 >= arguments.size()) {
        return std::nullopt;
    }
    // Text that is not a number gives 0 here, not nullopt.
    return arguments[at + 1].toLongLong();
}

void default_to_offscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
