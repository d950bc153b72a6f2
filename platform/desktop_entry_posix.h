// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// The desktop entries of an XDG autostart folder: the one that starts this program, and the few
// keys that decide whether an entry found there starts anything.

// `text` as a string value: backslash, new line, tab and carriage return escaped.
QString desktop_string(const QString &text);

// The Exec value that runs `program`, an absolute path, without arguments: in double quotes with
// `"`, `` ` ``, `$` and `\` escaped when the path holds a character that Exec reserves, "%"
// doubled, and then escaped as any string value.
QString desktop_exec(const QString &program);

// The entry that starts `program` at login; `hidden` makes it one that only masks an entry of
// the same name in a system folder.
QByteArray autostart_entry(const QString &program, bool hidden);

// The value of `key` in the "Desktop Entry" group of `text`, unescaped; nothing when absent.
std::optional<QString> desktop_entry_value(const QByteArray &text, QStringView key);

// Whether the desktop acts on the entry `text` at login: it names a program in Exec, it is not
// Hidden, not switched off by GNOME's own key, and its TryExec program, if it names one, is there.
bool starts_at_login(const QByteArray &text);
