// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTest>
#include <functional>
#include <memory>

// Bounds of the waits. A start on a cold machine reads some hundred megabytes of programs,
// libraries and fonts for the first time while other suites run beside it, so starts get a
// generous bound; a running program's reaction to input gets a smaller one.
inline constexpr int START_WAIT_MS = 120000;
inline constexpr int WAIT_MS = 30000;

template <class Condition>
bool wait_until(Condition condition, int milliseconds = WAIT_MS) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

// A child process that keeps what it prints, for the message of a failed check, and is always
// ended, even when a check fails half way: asked first, so that an X server takes its socket
// and lock files away and the widget saves, and killed if it does not go; killed too if this
// suite dies first. It starts with the default action for the signals that ask a program to
// end, as from a desktop, whatever this suite inherited; `in_child` runs in the new process
// after that, before the program.
class Child {
  public:
    Child(const QString &program, const QStringList &arguments,
          const QProcessEnvironment &environment, std::function<void()> in_child = {});
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    QProcess &process() { return _process; }
    bool running() const { return _process.state() != QProcess::NotRunning; }
    // What it wrote to its standard output so far.
    QByteArray standard_output();
    // What it wrote to its standard error so far.
    QByteArray standard_error();
    // Both of its outputs so far, under its name.
    QString said();

  private:
    void _collect();

    QString _name;
    QProcess _process;
    QByteArray _standard_output;
    QByteArray _standard_error;
};

// An X server of its own (Xvfb, on a display it picks itself, so that suites and other servers
// running beside it never collide) with openbox managing its windows.
class XSession {
  public:
    // Starts both and waits until openbox manages the screen. False when a tool is missing
    // (with a warning), or either program ended or took longer than the start bound; said()
    // then tells what they printed.
    bool start();

    // Ends the window manager: the programs' windows stay as they are, unmanaged.
    void stop_window_manager() { _window_manager.reset(); }
    bool window_manager_running() const { return _window_manager != nullptr; }
    // Kills the X server at once, as a crash or a lost remote display ends it for its clients.
    void kill_server();

    // The environment of a program that runs on this display as on a desktop.
    QProcessEnvironment environment() const { return _environment; }

    // Runs a tool on this display and gives back its standard output, trimmed.
    QString run(const QString &program, const QStringList &arguments) const;

    // The first window shown on the screen whose name matches `name` (a pattern as xdotool takes
    // it), waited for as long as a start may take; empty when none showed.
    QString wait_for_window_named(const QString &name) const;

    // Where a window stands on the screen and how large it is, as xdotool reports it; empty
    // when it has no such window.
    QRect window_geometry(const QString &window) const;

    // What the window shows now, taken by ImageMagick's import; null when that failed.
    QImage window_shot(const QString &window) const;

    // What the X server and the window manager printed.
    QString said();

  private:
    QProcessEnvironment _environment;
    std::unique_ptr<Child> _server;
    std::unique_ptr<Child> _window_manager;
};
