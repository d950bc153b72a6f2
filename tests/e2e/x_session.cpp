// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "x_session.h"

#include <sys/prctl.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>

// Runs programs for the end-to-end suites and gives them a display of their own. A Child starts
// its program on construction, gathers its output whenever that is asked for, and ends it on
// destruction. XSession::start() has to come first: it brings up the X server, learns the display
// number from its output, puts that into the shared environment and only then starts the window
// manager. The tools behind run(), the window queries and the screenshots all use that
// environment.
Child::Child(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, std::function<void()> in_child)
    : _name(QFileInfo(program).fileName()) {
    _process.setProcessEnvironment(environment);
    // Runs in the new process between fork and exec, so it must be set before start() and should
    // do no more than simple system calls.
    _process.setChildProcessModifier([in_child = std::move(in_child)] {
        // Goes with this suite should it die before its destructors run, as when the test
        // function's time runs out.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A signal that is ignored stays ignored across exec. A suite started that way would
        // otherwise hand it on, and terminate() would have no effect.
        for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(signal_number, SIG_DFL);
        }
        // Calling an empty std::function throws, and empty is the default of the parameter.
        if (in_child) {
            in_child();
        }
    });
    // Returns without waiting for the program; a start that fails shows later through running()
    // and said().
    _process.start(program, arguments);
}

Child::~Child() {
    if (!running()) {
        return;
    }
    // Sends SIGTERM first. With both waits used up, ending a child takes at most two times
    // WAIT_MS, a minute.
    _process.terminate();
    if (!_process.waitForFinished(WAIT_MS)) {
        _process.kill();
        _process.waitForFinished(WAIT_MS);
    }
}

// Reading empties the buffers of QProcess, so the text is added to what was read before. This lets
// the callers get the whole output each time, however often they ask.
void Child::_collect() {
    _standard_output += _process.readAllStandardOutput();
    _standard_error += _process.readAllStandardError();
}

QByteArray Child::standard_output() {
    _collect();
    return _standard_output;
}

QByteArray Child::standard_error() {
    _collect();
    return _standard_error;
}

QString Child::said() {
    _collect();
    // The order of the cases matters: exit status and code mean something only after an end, and a
    // program that never started would otherwise be reported as if it had run.
    const QString state = running() ? QStringLiteral("running")
                          : _process.error() == QProcess::FailedToStart
                              ? QStringLiteral("could not start")
                          : _process.exitStatus() == QProcess::CrashExit
                              ? QStringLiteral("ended by a signal")
                              : QStringLiteral("ended with status %1").arg(_process.exitCode());
    QString text = QStringLiteral("--- %1, %2").arg(_name, state);
    for (const QByteArray &output : {_standard_output, _standard_error}) {
        if (!output.isEmpty()) {
            text += '\n' + QString::fromLocal8Bit(output).trimmed();
        }
    }
    return text + '\n';
}

bool XSession::start() {
    // Looked up before anything starts, so that a missing tool is named at once and does not show
    // up as a wait that ran out.
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            qWarning("%s is missing; ./tools/test.sh installs it", tool);
            return false;
        }
    }
    _environment = QProcessEnvironment::systemEnvironment();
    // Left in place, these could send the programs to the display, platform or session of the
    // desktop the suite is started from. DISPLAY comes back below with the new number.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER"}) {
        _environment.remove(name);
    }
    // Xvfb writes the display number to standard output once it accepts clients; its socket
    // file appears much earlier. Without GLX it does not load Mesa's software renderer, some
    // 170 MB of libraries that a cold disk reads for many seconds and the widget never uses.
    // -noreset keeps the server as it is when its last client leaves.
    _server =
        std::make_unique<Child>("Xvfb",
                                QStringList{"-displayfd", "1", "-screen", "0", "1920x1080x24",
                                            "-nolisten", "tcp", "-noreset", "-extension", "GLX"},
                                _environment);
    // A server that has ended stops the wait too, so a failed start does not use up the whole
    // bound. As wait_until() returns true in that case as well, running() is asked once more.
    if (!wait_until(
            [&] { return _server->standard_output().contains('\n') || !_server->running(); },
            START_WAIT_MS) ||
        !_server->running()) {
        return false;
    }
    // The server prints the bare number and a line break: "99\n" becomes ":99".
    _environment.insert("DISPLAY", ':' + QString::fromLatin1(_server->standard_output().trimmed()));
    _window_manager = std::make_unique<Child>("openbox", QStringList{"--sm-disable"}, _environment);
    return wait_until(
               [&] {
                   // A window manager sets this property on the root window when it takes over the
                   // screen; only then does xprop answer with a window id.
                   return !_window_manager->running() ||
                          run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
               },
               START_WAIT_MS) &&
           _window_manager->running();
}

// Needs a start() that got as far as creating the server. The Child stays in place, no longer
// running, so its destructor has nothing to end.
void XSession::kill_server() {
    _server->process().kill();
    _server->process().waitForFinished(WAIT_MS);
}

// Blocks until the tool ends or is killed after WAIT_MS. The exit code is not passed on: a tool
// that fails or cannot start shows only by output that is missing or empty.
QString XSession::run(const QString &program, const QStringList &arguments) const {
    QProcess process;
    process.setProcessEnvironment(_environment);
    process.start(program, arguments);
    if (!process.waitForFinished(WAIT_MS)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString XSession::wait_for_window_named(const QString &name) const {
    QString window;
    // The result can be ignored, because `window` is still empty when the time has run out.
    wait_until(
        [&] {
            // xdotool prints one id per line; the first is taken.
            window =
                run("xdotool", {"search", "--onlyvisible", "--name", name}).section('\n', 0, 0);
            return !window.isEmpty();
        },
        START_WAIT_MS);
    return window;
}

QRect XSession::window_geometry(const QString &window) const {
    const QString text = run("xdotool", {"getwindowgeometry", window});
    // Reads text such as "Position: 1500,60" and "Geometry: 390x252". The position may be
    // negative, for a window partly off the screen.
    const auto position = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(text);
    const auto size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(text);
    if (!position.hasMatch() || !size.hasMatch()) {
        return {};
    }
    return QRect(position.captured(1).toInt(), position.captured(2).toInt(),
                 size.captured(1).toInt(), size.captured(2).toInt());
}

QImage XSession::window_shot(const QString &window) const {
    QProcess process;
    process.setProcessEnvironment(_environment);
    // Does not go through run(), which would decode the image bytes as text and trim them.
    process.start("import", {"-window", window, "png:-"});
    if (!process.waitForFinished(WAIT_MS)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

QString XSession::said() {
    QString text;
    for (const auto *child : {&_server, &_window_manager}) {
        // Either is null when start() failed before creating it.
        if (*child) {
            text += (*child)->said();
        }
    }
    return text;
}
