// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

// Start at login on freedesktop systems: an entry in the XDG autostart folder of the user's
// configuration, which takes the place of one of the same name in the system's folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "platform/autostart.h"
#include "platform/desktop_entry_posix.h"

namespace {

// Plenty for any entry; a larger file is read no further than this.
constexpr qint64 ENTRY_READ_LIMIT = 64 * 1024;

const QString ENTRY_NAME = QStringLiteral(DAYGILD_APP_ID ".desktop");

// The base folders count only when absolute; otherwise the defaults stand in.
QString config_home() {
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + QStringLiteral("/.config");
}

// In order of importance.
QStringList system_config_folders() {
    QStringList folders;
    for (const QString &folder :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) {
            folders += folder;
        }
    }
    return folders.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : folders;
}

QString entry_under(const QString &config_folder) {
    return config_folder + QStringLiteral("/autostart/") + ENTRY_NAME;
}

// An entry that is no regular file, or that cannot be read, starts nothing.
bool entry_starts(const QString &path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && starts_at_login(file.read(ENTRY_READ_LIMIT));
}

// Of the entries of this name in the system's folders only the most important one counts.
bool system_entry_starts() {
    for (const QString &folder : system_config_folders()) {
        const QString path = entry_under(folder);
        if (QFileInfo::exists(path)) {
            return entry_starts(path);
        }
    }
    return false;
}

bool write_entry(const QString &path, const QByteArray &text) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // Unbuffered, so that a full disk fails the write itself; a buffered write would fail in
    // the flush inside commit(), unseen, and leave an empty entry behind.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.write(text) == text.size() && file.commit();
}

}  // namespace

bool autostart_enabled() {
    const QString user_entry = entry_under(config_home());
    return QFileInfo::exists(user_entry) ? entry_starts(user_entry) : system_entry_starts();
}

bool set_autostart_enabled(bool enabled, const QString &program) {
    const QString user_entry = entry_under(config_home());
    if (enabled) {
        return write_entry(user_entry, autostart_entry(program, false));
    }
    // A system entry of the same name would show through once the user's is gone; a hidden
    // entry in its place masks it.
    if (system_entry_starts()) {
        return write_entry(user_entry, autostart_entry(program, true));
    }
    return !QFileInfo::exists(user_entry) || QFile::remove(user_entry);
}
