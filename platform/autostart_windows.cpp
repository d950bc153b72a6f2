// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Start at login on Windows: a value under the Run key of the user's registry, which Explorer
// reads at every login. QSettings reaches the registry, so no Windows functions are needed.
#include <QDir>
#include <QSettings>

#include "platform/autostart.h"

namespace {

const QString RUN_KEY =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// Task Manager keeps a switch of its own beside the Run value, under the same name: a binary
// value whose first byte is odd while the entry is disabled there. It outlives the Run value,
// so a left-over "disabled" would keep a new entry from starting anything.
const QString APPROVED_KEY = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved"
    "\\Run");
const QString VALUE_NAME = QStringLiteral(DAYGILD_PRODUCT_NAME);

bool disabled_in_task_manager() {
    // QSettings hands a binary value over as text, two bytes to a character.
    const QString flags =
        QSettings(APPROVED_KEY, QSettings::NativeFormat).value(VALUE_NAME).toString();
    return !flags.isEmpty() && (flags.front().unicode() & 1) != 0;
}

}  // namespace

bool autostart_enabled() {
    const QSettings run(RUN_KEY, QSettings::NativeFormat);
    return !run.value(VALUE_NAME).toString().isEmpty() && !disabled_in_task_manager();
}

bool set_autostart_enabled(bool enabled, const QString &program) {
    QSettings run(RUN_KEY, QSettings::NativeFormat);
    if (enabled) {
        // In quotes, as a path with spaces (C:\Program Files\...) must be.
        const QString command = u'"' + QDir::toNativeSeparators(program) + u'"';
        run.setValue(VALUE_NAME, command);
    } else {
        run.remove(VALUE_NAME);
    }
    run.sync();
    if (run.status() != QSettings::NoError) {
        return false;
    }
    QSettings approved(APPROVED_KEY, QSettings::NativeFormat);
    approved.remove(VALUE_NAME);
    approved.sync();
    return approved.status() == QSettings::NoError;
}
