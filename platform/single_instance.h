// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include "platform/file_lock.h"
#include "platform/runtime_folder.h"

// One widget per settings folder: two would each keep their own edits and the one closed last
// would overwrite the other's. The widget that runs holds a lock named after the settings folder
// in the user's runtime folder; a later start asks it to the front by leaving a request file of
// its own beside the lock and giving the lock file a new time, and steps aside once the running
// widget took the request. The running widget watches its lock file alone, so that the starts
// and ends of the widgets of other settings folders never wake it. Both
// lie outside the settings folder, so that it stays untouched until the first save and the guard
// holds even when the user deletes it. Files only, so that it works with QtCore alone, wherever
// the widget builds.
//
// A widget that does not answer (stopped, hung, or still starting on a slow machine) cannot keep
// the user from the widget: after ANSWER_WAIT_MS the later start takes the lock over and runs.
// The widget that did not answer sees its lock file gone as soon as it runs again,
// hands over to the newer one and closes, so that in the end one widget stays.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Start { run, step_aside };

    // How long a later start waits for the running widget to take its request.
    static constexpr int ANSWER_WAIT_MS = 4000;

    // Tests give a runtime folder of their own.
    explicit SingleInstance(const QString &settings_folder,
                            RuntimeFolder runtime = runtime_folder(), QObject *parent = nullptr);

    // Takes the settings folder for this process or, when a running widget holds it, asks that
    // one to the front and says to step aside once it has taken the request. Waits up to
    // ANSWER_WAIT_MS for that, without running events, and takes the lock over when no answer
    // comes. Where no lock can be made, says so once on standard error and says to run: a
    // widget without the guard beats no widget.
    Start claim();
    // Lets go of the settings folder at once, removing the lock file: for a way out of the
    // program that skips the destructors, such as Qt's exit when the display is lost.
    void let_go();

  signals:
    // A later start asked this widget to come to the front.
    void raise_requested();
    // A later start took the settings folder over while this widget did not answer. That one
    // has been asked to the front; this one should close, saving as it does.
    void superseded();

  private:
    QString _file(const QString &suffix) const;
    QString _leave_request() const;
    bool _answered(const QString &request) const;
    void _hold();
    void _check();
    void _stop_watching();
    bool _still_holds();

    RuntimeFolder _runtime;
    // The name of the settings folder's files in the runtime folder; empty without one.
    QString _name;
    QString _lock_file;
    FileLock _lock;
    QFileSystemWatcher _watcher;
};
