// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/desktop_entry_posix.h"

#include <QLatin1StringView>
#include <QList>
#include <QStandardPaths>
#include <algorithm>
#include <array>

namespace {

// Characters that make an Exec argument need quotes.
constexpr QStringView EXEC_RESERVED = u" \t\n\"'\\><~|&;$*?#()`";
// Characters that must be escaped inside the quotes.
constexpr QStringView EXEC_QUOTE_ESCAPED = u"\"`$\\";

// The string escapes of a desktop entry: a character, and the letter that stands for it after a
// backslash. A space is written as itself, but "\s" reads as one all the same.
struct StringEscape {
    char16_t character;
    char16_t letter;
    bool written;
};
constexpr std::array<StringEscape, 5> STRING_ESCAPES{{
    {u'\\', u'\\', true},
    {u'\n', u'n', true},
    {u'\t', u't', true},
    {u'\r', u'r', true},
    {u' ', u's', false},
}};

QString unescape(QStringView value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const char16_t letter = value[++i].unicode();
        const auto escape =
            std::find_if(STRING_ESCAPES.begin(), STRING_ESCAPES.end(),
                         [letter](const StringEscape &e) { return e.letter == letter; });
        if (escape != STRING_ESCAPES.end()) {
            text += QChar(escape->character);
        } else {  // not an escape: kept as written
            text += u'\\';
            text += value[i];
        }
    }
    return text;
}

}  // namespace

QString desktop_string(const QString &text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const auto escape = std::find_if(
            STRING_ESCAPES.begin(), STRING_ESCAPES.end(),
            [c](const StringEscape &e) { return e.written && e.character == c.unicode(); });
        if (escape != STRING_ESCAPES.end()) {
            escaped += u'\\';
            escaped += QChar(escape->letter);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString desktop_exec(const QString &program) {
    QString argument;
    const bool quoted = std::any_of(program.begin(), program.end(),
                                    [](QChar c) { return EXEC_RESERVED.contains(c); });
    if (quoted) {
        argument += u'"';
        for (const QChar c : program) {
            if (EXEC_QUOTE_ESCAPED.contains(c)) {
                argument += u'\\';
            }
            argument += c;
        }
        argument += u'"';
    } else {
        argument = program;
    }
    // Quotes are undone before field codes are expanded, so "%" is doubled inside them as well;
    // the string escapes are undone before both.
    argument.replace(u'%', QStringLiteral("%%"));
    // The quoting backslashes are themselves doubled here: /opt/a$b becomes "/opt/a\$b" and then
    // "/opt/a\\$b".
    return desktop_string(argument);
}

QByteArray autostart_entry(const QString &program, bool hidden) {
    QString text =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=" DAYGILD_PRODUCT_NAME
            "\n"
            "Name[zh_CN]=" DAYGILD_CHINESE_NAME
            "\n"
            "Exec=%1\n"
            // A desktop passes over the entry once the program is gone.
            "TryExec=%2\n"
            "Icon=%3\n"
            "Terminal=false\n")
            .arg(desktop_exec(program), desktop_string(program), QStringLiteral(DAYGILD_APP_ID));
    text += hidden ? QStringLiteral("Hidden=true\n")
                   : QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

std::optional<QString> desktop_entry_value(const QByteArray &text, QStringView key) {
    std::optional<QString> value;
    bool in_entry_group = false;
    for (const QByteArray &raw_line : text.split('\n')) {
        // Trimming also drops the carriage return of a CRLF line.
        const QString line = QString::fromUtf8(raw_line).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // Any other group header ends the group, so its keys are not mistaken for the entry's.
            in_entry_group = line == QLatin1StringView("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The key must match in full: Name does not find Name[zh_CN].
        if (!in_entry_group || equals < 0 || QStringView(line).first(equals).trimmed() != key) {
            continue;
        }
        // A key given twice counts with its later value.
        value = unescape(QStringView(line).sliced(equals + 1).trimmed());
    }
    return value;
}

bool starts_at_login(const QByteArray &text) {
    // An absent key equals neither text, so only an explicit Hidden=true or enabled=false stops
    // the entry, while a missing or empty Exec does.
    if (desktop_entry_value(text, u"Exec").value_or(QString()).isEmpty() ||
        desktop_entry_value(text, u"Hidden") == QLatin1StringView("true") ||
        desktop_entry_value(text, u"X-GNOME-Autostart-enabled") == QLatin1StringView("false")) {
        return false;
    }
    const std::optional<QString> try_exec = desktop_entry_value(text, u"TryExec");
    // findExecutable checks an absolute path directly and looks up a bare name in PATH.
    return !try_exec || !QStandardPaths::findExecutable(*try_exec).isEmpty();
}
