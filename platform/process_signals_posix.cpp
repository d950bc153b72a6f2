// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "platform/process_signals.h"

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may do next to nothing safely; it writes a byte into this pipe, and the
// event loop, watching the other end, does the rest.
int wake_pipe[2] = {-1, -1};

extern "C" void on_end_signal(int) {
    const int saved_errno = errno;
    const char byte = 1;
    // A full pipe already holds a request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

bool open_wake_pipe() {
    if (pipe(wake_pipe) != 0) {
        return false;
    }
    for (const int end : wake_pipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

bool ignored(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

}  // namespace

ProcessSignals::ProcessSignals(QObject *parent) : QObject(parent) {
    // Past a file-size limit the kernel would end the widget with SIGXFSZ in the middle of a
    // save; ignored, the write fails instead and the save is dropped like any other failure.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!open_wake_pipe()) {
        return;  // the signals keep their default action
    }
    auto *notifier = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit end_requested();
    });
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : END_SIGNALS) {
        if (!ignored(signal_number)) {
            sigaction(signal_number, &action, nullptr);
        }
    }
}
