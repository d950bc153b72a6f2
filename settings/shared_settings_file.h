// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <optional>

#include "engine/clock.h"
#include "settings/config_loader.h"
#include "settings/config_writer.h"
#include "settings/locations.h"
#include "settings/save_result.h"
#include "settings/settings_merge.h"
#include "settings/settings_record.h"

// One running copy's side of the settings file, which is the user's and may change behind its
// back: by another copy of the program, by a hand edit, by a dotfile manager. It remembers what
// the file held when this copy last read or wrote it, what the copy showed then, and when the
// copy itself changed each member. A save reads the file again under a short lock and merges
// member by member (see edits_to_take); just before it replaces the file it checks that the file
// is still the one it merged, and merges again when it is not, so that no save replaces what it
// has not seen. Between saves, a usable change of the file is taken at once.
//
// A file that cannot be used, whatever its size, is kept beside it before a save replaces it (see
// keep_unusable_file); a file that is gone is written anew from what this copy shows; anything
// but a regular file is left alone. A failed save is said on standard error, once for each failure
// that differs from the one before.
class SharedSettingsFile : public QObject {
    Q_OBJECT
  public:
    // `save_lock_file` is the settings folder's SaveLock; empty, the saves go without one.
    SharedSettingsFile(SettingsLocations locations, QString save_lock_file,
                       QObject *parent = nullptr);

    // The settings at start (see load_config), and what CONFIG_FILE held.
    SettingsRecord load();

    // Once the copy shows what load() gave and answers shown_wanted: watches the file from here
    // on, and hands what it takes from it to values_taken.
    void follow();

    // What the copy shows now: its answer to shown_wanted.
    void show(const SavedSettings &shown) { _shown = shown; }

    // The copy's settings may have changed just now, by the user's hand: what moved since the
    // last look counts as changed at this moment. A change met unnoted counts as made when met.
    void note_edits();

    // Reads, merges and writes unless another copy holds the save lock: then nothing happens and
    // nothing is given back, and the caller tries again shortly. Once the lock was found held
    // for SAVE_LOCK_WAIT_MS, the save goes on without it. `now` names a kept copy.
    std::optional<SaveResult> try_save(Moment now);
    // Reads, merges and writes at once, waiting for the save lock up to SAVE_LOCK_WAIT_MS and
    // then going on without it: for a copy that closes.
    SaveResult save(Moment now);

  signals:
    // Asks what the copy shows now; a receiver connected directly answers with show() before the
    // signal returns.
    void shown_wanted();
    // Values that another copy or a hand edit put in the file, for the copy to show as if read at
    // start. They are the file's already: showing them is no edit of the copy's own.
    void values_taken(const FileEdits &edits);

  private:
    SavedSettings _ask_shown();
    SaveResult _save_and_say(Moment now);
    SaveResult _save(Moment now);
    // One read, merge and write of the final `file`; says whether the file changed under it.
    SaveResult _merge_and_write(const QString &file, Moment now, bool &changed_meanwhile);
    void _take_from(const FoundFile &found);
    void _file_touched();
    void _watch();
    void _say(const SaveResult &result);

    SettingsLocations _locations;
    QString _save_lock_file;
    SavedSettings _shown;
    std::optional<SettingsRecord> _base;
    SavedSettings _synced;
    // What the copy showed at the last look for its own edits, and when each member moved.
    SavedSettings _seen;
    EditTimes _edited;
    // Since when the saves of this copy have found the lock held by another.
    QElapsedTimer _lock_busy;
    SaveResult _last_said;
    QFileSystemWatcher _watcher;
};

// How long a save waits for another copy's save, in all: a copy stopped in the middle of a save
// must not keep the others from saving for long, and a closing copy must close soon.
inline constexpr int SAVE_LOCK_WAIT_MS = 1000;
