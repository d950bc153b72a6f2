// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line, read before Qt starts, since --help and --version need no display
// and a mistake should be named before any window is tried. Besides its own two options the
// program takes Qt's (-platform NAME, -style NAME …), which it leaves for Qt; anything else is a
// mistake.
class CommandLine {
  public:
    // As main() receives them, the program's name first.
    CommandLine(int argc, const char *const argv[]);

    // Writes the help, the version or the mistake and gives the exit status when the program
    // ends here; nothing when it goes on to start.
    std::optional<int> answer() const;

    // The values of Qt's -platform and (X11) -display, empty when not given: they choose the
    // display server as the environment otherwise does.
    QString platform() const { return _platform; }
    QString x_display() const { return _x_display; }

  private:
    enum class Request { start, help, version, mistake };

    void _read(const QStringList &arguments);

    Request _request = Request::start;
    QString _mistake;
    QString _platform;
    QString _x_display;
};
