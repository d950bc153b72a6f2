// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

// What the signals sent to the process from outside do. A request to end (SIGTERM at logout,
// from systemctl --user stop or kill; SIGINT; SIGHUP) arrives as end_requested on the GUI
// thread, so that the widget closes as on the window manager's request, saving first. A signal
// ignored when the program was started stays ignored, as nohup asks. Windows sends no such
// signals; its session end reaches the widget through Qt. One per process.
class ProcessSignals : public QObject {
    Q_OBJECT
  public:
    explicit ProcessSignals(QObject *parent = nullptr);

  signals:
    void end_requested();
};
