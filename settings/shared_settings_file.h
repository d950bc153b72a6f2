#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <functional>
#include <optional>

#include "engine/clock.h"
#include "settings/config_writer.h"
#include "settings/locations.h"
#include "settings/save_result.h"
#include "settings/settings_merge.h"
#include "settings/settings_record.h"

// One running copy's side of the settings file, which is the user's and may change behind its
// back: by another copy of the program, by a hand edit, by a dotfile manager. It remembers what
// the file held when this copy last read or wrote it, and what the copy showed then. A save reads
// the file again under a short lock and merges member by member (see edits_to_take) before it
// replaces the file; between saves, a usable change of the file is taken at once.
//
// A file that cannot be used, whatever its size, is kept beside it before a save replaces it (see
// keep_unreadable_file); a file that is gone is written anew from what this copy shows; anything
// but a regular file is left alone. A failed save is said on standard error, once for each failure
// that differs from the one before.
class SharedSettingsFile : public QObject {
    Q_OBJECT
  public:
    // This copy's settings as it shows them now.
    using LiveSettings = std::function<SavedSettings()>;
    // Shows values taken from the file; LiveSettings gives them back from then on.
    using TakeEdits = std::function<void(const FileEdits &)>;

    explicit SharedSettingsFile(SettingsLocations locations, QObject *parent = nullptr);

    // The settings at start (see load_config), and what CONFIG_FILE held.
    SettingsRecord load();

    // Once the copy shows what load() gave: from now on `live` tells what it shows and `take`
    // shows what it takes from the file. Watches the file from here on.
    void follow(LiveSettings live, TakeEdits take);

    // Reads, merges and writes under the save lock; `now` names a kept copy.
    SaveResult save(Moment now);

  private:
    SaveResult _save(Moment now);
    void _take_from(const SettingsRecord &file);
    void _file_touched();
    void _watch();
    void _say(const SaveResult &result);

    SettingsLocations _locations;
    LiveSettings _live;
    TakeEdits _take;
    std::optional<SettingsRecord> _base;
    SavedSettings _synced;
    SaveResult _last_said;
    QFileSystemWatcher _watcher;
};
