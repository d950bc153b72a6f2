#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>

// One widget per settings folder: two would each keep their own edits and the last one closed
// would overwrite the other's. The first start holds a lock file for as long as it runs; a later
// start asks it to come to the front by leaving a request file beside the lock, which the first
// one watches and takes, and steps aside. Both files lie in the user's runtime folder, named after
// the settings folder, so that the settings folder stays untouched until the first save and the
// guard holds even when the user deletes it. Files only, so that it works with QtCore alone,
// wherever the widget builds.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Start { run, step_aside };

    // How long a later start waits for the running widget to take its request.
    static constexpr int ANSWER_WAIT_MS = 4000;

    explicit SingleInstance(const QString &settings_folder, QObject *parent = nullptr);

    // Takes the settings folder for this process or, when a running widget holds it, asks that
    // one to the front and says to step aside once it has taken the request. Waits up to
    // ANSWER_WAIT_MS for that, without running events. Where no lock can be made, or the
    // running widget does not answer, says to run: a widget without the guard beats no widget.
    Start claim();

  signals:
    // A later start asked this widget to come to the front.
    void raise_requested();

  private:
    bool _answered();
    void _take_request();

    QString _runtime_folder;
    QString _request_file;
    QLockFile _lock;
    QFileSystemWatcher _watcher;
};
