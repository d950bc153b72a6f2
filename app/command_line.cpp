// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "app/command_line.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Qt 6's own options: those of QCoreApplication, QGuiApplication, QApplication and the X11
// platform, each read with one dash or two. Three of them also take their value after "=".
constexpr std::array<std::string_view, 17> QT_OPTIONS_WITH_VALUE = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "session",         "style",
    "stylesheet",      "qmljsdebugger",
    "display",         "name",
    "visual"};
constexpr std::array<std::string_view, 3> QT_OPTIONS_WITH_EQUALS = {"style", "stylesheet",
                                                                    "qmljsdebugger"};
// These stand alone, so the argument after one is read as an argument of its own, not as its
// value.
constexpr std::array<std::string_view, 7> QT_FLAGS = {
    "reverse", "testability", "widgetcount", "qdevel", "qdebug", "nograb", "dograb"};

// Compares whole names, case included; N is deduced, so tables of different lengths share this one
// search.
template <std::size_t N>
bool listed(const std::array<std::string_view, N> &names, const QString &name) {
    for (const std::string_view known : names) {
        if (name == QLatin1String(known.data(), qsizetype(known.size()))) {
            return true;
        }
    }
    return false;
}

const char HELP[] =
    "Usage: daygild [--help | --version | Qt's options]\n"
    "Shows, live, how much of today's pay has been earned so far.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Qt's own options work as well, such as -platform NAME or -style NAME.\n"
    "The settings are kept in Goldmere/settings.json in the folder that APPDATA\n"
    "names, or in the home folder when APPDATA is not set.\n";

}  // namespace

// Starts at 1 to pass over the program's name; with no further arguments the list is empty and the
// request stays at start.
CommandLine::CommandLine(int argc, const char *const argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    _read(arguments);
}

// Walks the arguments from left to right and stops at the first that settles the outcome: "--help
// --bogus" shows the help, while "--bogus --help" is a mistake.
void CommandLine::_read(const QStringList &arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            _request = Request::help;
            return;
        }
        if (argument == QLatin1String("--version")) {
            _request = Request::version;
            return;
        }
        if (!argument.startsWith('-') || argument == QLatin1String("-") ||
            argument == QLatin1String("--")) {
            _request = Request::mistake;
            _mistake = QStringLiteral("unexpected argument '%1'").arg(argument);
            return;
        }
        // Drops one dash or two, so "-style" and "--style" both become "style"; a third dash would
        // stay in the name and match nothing.
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (listed(QT_FLAGS, option)) {
            continue;
        }
        // "style=fusion" is looked up as "style", but "platform=xcb" keeps its full text as the
        // name and is reported as unknown, since platform takes its value only as the next
        // argument.
        const QString before_equals = option.section('=', 0, 0);
        const bool value_after_equals =
            option.contains('=') && listed(QT_OPTIONS_WITH_EQUALS, before_equals);
        const QString name = value_after_equals ? before_equals : option;
        if (!listed(QT_OPTIONS_WITH_VALUE, name)) {
            _request = Request::mistake;
            _mistake = QStringLiteral("unknown option '%1'").arg(argument);
            return;
        }
        QString value;
        if (value_after_equals) {
            // Everything after the first "=" belongs to the value: "stylesheet=a=b" gives "a=b".
            value = option.section('=', 1);
        } else if (i + 1 < arguments.size()) {
            // Stepping i here uses up the value, so it is never examined as an option, even with a
            // leading dash: in "-title --help" the second word is the title.
            value = arguments.at(++i);
        } else {
            _request = Request::mistake;
            _mistake = QStringLiteral("option '%1' needs a value").arg(argument);
            return;
        }
        // Other values are read only to step past them; when one of these two is repeated, the
        // last one wins.
        if (name == QLatin1String("platform")) {
            _platform = value;
        } else if (name == QLatin1String("display")) {
            _x_display = value;
        }
    }
}

// An empty result lets main() go on; otherwise main() returns the number at once, 0 after help or
// version and 2 after a mistake.
std::optional<int> CommandLine::answer() const {
    switch (_request) {
        case Request::start:
            return std::nullopt;
        case Request::help:
            std::fputs(HELP, stdout);
            return 0;
        case Request::version:
            std::printf("daygild %s\n", DAYGILD_VERSION);
            return 0;
        case Request::mistake:
            std::fprintf(stderr, "daygild: %s (daygild --help lists the options)\n",
                         qPrintable(_mistake));
            return 2;
    }
    return std::nullopt;
}
