// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A Wayland compositor of the test's own: weston on its headless backend, with no configuration
// file, in a runtime folder of its own (0700, as XDG_RUNTIME_DIR must be), so that suites and
// desktops beside it never share its socket. It needs no Qt event loop: a suite that shows its
// own widgets there has to name the display before its application exists.
class WestonSession {
  public:
    // A start on a cold, loaded machine reads weston and its shell for the first time.
    static constexpr int START_WAIT_MS = 120000;
    static constexpr int END_WAIT_MS = 30000;
    static constexpr int POLL_MS = 20;

    WestonSession() = default;
    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;

    // Asked to end, and killed if it does not.
    ~WestonSession() {
        if (_pid <= 0) {
            return;
        }
        kill(_pid, SIGTERM);
        if (!_ended_within(END_WAIT_MS)) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }

    // Starts weston and waits until its socket is there. False when it is missing, ended or did
    // not come up in time; problem() then says why, with what it printed.
    bool start() {
        const QByteArray weston =
            QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("weston")));
        if (weston.isEmpty()) {
            _problem = QStringLiteral("weston is missing; ./tools/test.sh installs it");
            return false;
        }
        if (!_runtime.isValid()) {
            _problem = QStringLiteral("no runtime folder: ") + _runtime.errorString();
            return false;
        }
        const QByteArray runtime = QFile::encodeName(_runtime.path());
        const QByteArray log = QFile::encodeName(log_file());
        const QByteArray socket_option = "--socket=" + socket().toUtf8();
        // Made before the fork: the child of a process with threads may only make system calls.
        std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtime.toStdString()};
        for (char **variable = environ; *variable; ++variable) {
            const std::string_view entry(*variable);
            if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
                !entry.starts_with("DISPLAY=")) {
                environment.emplace_back(entry);
            }
        }
        std::vector<char *> environment_pointers;
        for (std::string &entry : environment) {
            environment_pointers.push_back(entry.data());
        }
        environment_pointers.push_back(nullptr);
        const char *const arguments[] = {"weston",
                                         "--backend=headless-backend.so",
                                         "--no-config",
                                         "--width=1920",
                                         "--height=1080",
                                         "--idle-time=0",
                                         socket_option.constData(),
                                         nullptr};
        _pid = fork();
        if (_pid == 0) {
            // Goes with the suite should it die before its destructors run.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int output = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            execve(weston.constData(), const_cast<char *const *>(arguments),
                   environment_pointers.data());
            _exit(127);
        }
        if (_pid < 0) {
            _problem = QStringLiteral("weston could not be started");
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        const QString socket_path = _runtime.filePath(socket());
        while (!QFile::exists(socket_path)) {
            if (_ended_within(0)) {
                _problem = QStringLiteral("weston ended at start:\n") + said();
                return false;
            }
            if (waited.elapsed() > START_WAIT_MS) {
                _problem =
                    QStringLiteral("weston gave no socket in %1 ms:\n").arg(START_WAIT_MS) + said();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
        }
        return true;
    }

    // What XDG_RUNTIME_DIR and WAYLAND_DISPLAY say to a client of this compositor.
    QString runtime_folder() const { return _runtime.path(); }
    static QString socket() { return QStringLiteral("daygild-test"); }

    QString problem() const { return _problem; }

    // What weston printed so far.
    QString said() const {
        QFile file(log_file());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

  private:
    QString log_file() const { return _runtime.filePath(QStringLiteral("weston.log")); }

    bool _ended_within(int milliseconds) {
        QElapsedTimer waited;
        waited.start();
        do {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
        } while (waited.elapsed() < milliseconds);
        return false;
    }

    QTemporaryDir _runtime;
    pid_t _pid = -1;
    QString _problem;
};
