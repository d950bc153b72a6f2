// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/shared_settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "settings/linked_paths.h"
#include "settings/save_lock.h"
#include "settings/unusable_copy.h"

namespace {

// A file that keeps changing while it is saved gets a few merges, then the save fails and the next
// one tries again.
constexpr int MERGE_ATTEMPTS = 4;

// `path` itself when it exists, else the nearest folder above it that does.
QString nearest_existing(const QString &path) {
    QFileInfo there(path);
    while (!there.exists() && !there.isRoot()) {
        there.setFile(there.path());
    }
    return there.filePath();
}

}  // namespace

SharedSettingsFile::SharedSettingsFile(SettingsLocations locations, QString save_lock_file,
                                       QObject *parent)
    : QObject(parent),
      _locations(std::move(locations)),
      _save_lock_file(std::move(save_lock_file)),
      // Said once at the start (see SettingsLocations::from_environment), not again at each save.
      _last_said(_locations.reach()) {
    // A file replaced by a rename (our saves, most editors) is a new file, which only the folder
    // sees arrive; one written in place only the file itself reports.
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &SharedSettingsFile::_file_touched);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this,
            &SharedSettingsFile::_file_touched);
}

SettingsRecord SharedSettingsFile::load() {
    LoadedConfig loaded = load_config(_locations);
    if (loaded.from_config_file) {
        _base = loaded.record;
    }
    return std::move(loaded.record);
}

void SharedSettingsFile::follow() {
    _synced = _ask_shown();
    _seen = _synced;
    _watch();
}

SavedSettings SharedSettingsFile::_ask_shown() {
    emit shown_wanted();
    return _shown;
}

void SharedSettingsFile::note_edits() {
    const SavedSettings live = _ask_shown();
    _edited.mark(_seen, live, std::chrono::system_clock::now());
    _seen = live;
}

std::optional<SaveResult> SharedSettingsFile::try_save(Moment now) {
    const SaveLock lock(_save_lock_file, 0);
    if (lock.state() == SaveLock::State::busy) {
        if (!_lock_busy.isValid()) {
            _lock_busy.start();
        }
        if (!_lock_busy.hasExpired(SAVE_LOCK_WAIT_MS)) {
            return std::nullopt;
        }
    }
    return _save_and_say(now);
}

SaveResult SharedSettingsFile::save(Moment now) {
    const SaveLock lock(_save_lock_file, SAVE_LOCK_WAIT_MS);
    return _save_and_say(now);
}

SaveResult SharedSettingsFile::_save_and_say(Moment now) {
    _lock_busy.invalidate();
    const SaveResult result = _save(now);
    _say(result);
    return result;
}

SaveResult SharedSettingsFile::_save(Moment now) {
    if (SaveResult made = make_settings_folders(_locations); !made) {
        return made;
    }
    const QString file = final_file(_locations.CONFIG_FILE);
    SaveResult saved;
    bool changed_meanwhile = true;
    for (int attempt = 0; changed_meanwhile && attempt < MERGE_ATTEMPTS; ++attempt) {
        saved = _merge_and_write(file, now, changed_meanwhile);
    }
    return saved;
}

SaveResult SharedSettingsFile::_merge_and_write(const QString &file, Moment now,
                                                bool &changed_meanwhile) {
    changed_meanwhile = false;
    const FoundFile found = find_settings_file(file);
    // What it holds may be another copy's edits, which replacing it now would lose; the next save
    // tries to read it again.
    if (found.kind == FoundFile::Kind::unreadable) {
        return SaveResult::failed(file, QStringLiteral("could not be read: ") + found.reason);
    }
    QString kept_copy;
    if (found.kind == FoundFile::Kind::usable) {
        _take_from(found);
    } else if (found.kind == FoundFile::Kind::unusable) {
        if (SaveResult kept = keep_unusable_file(file, now, kept_copy); !kept) {
            return SaveResult::failed(
                file,
                QStringLiteral("not usable, and no copy of it could be kept: ") + kept.reason());
        }
    }
    const SavedSettings live = _ask_shown();
    // The lock keeps other copies out, but not a hand edit, a sync tool, or a copy that went on
    // without the lock.
    const SaveResult saved = save_settings_file(_locations, live, [&] {
        changed_meanwhile = !find_settings_file(file).same_as(found);
        return !changed_meanwhile;
    });
    if (!saved) {
        // The file is still there, so its copy goes: retries must not pile copies up.
        if (!kept_copy.isEmpty()) {
            QFile::remove(kept_copy);
        }
        return saved;
    }
    if (!kept_copy.isEmpty()) {
        remove_old_copies(kept_copy, now);
    }
    _base = record_of(live);
    _synced = live;
    _watch();
    return saved;
}

void SharedSettingsFile::_take_from(const FoundFile &found) {
    note_edits();
    const SavedSettings before = _seen;
    const FileEdits edits =
        edits_to_take(_base, found.record, found.facts.modified, _synced, before, _edited);
    if (!edits.empty()) {
        emit values_taken(edits);
        // What was taken is the file's, not an edit of this copy's.
        _seen = _ask_shown();
        _synced = synced_after_taking(_synced, before, _seen);
    }
    _base = found.record;
}

// Unusable or half-written, a file stays as it is until the next save: a usable one comes soon
// enough when someone is still writing it.
void SharedSettingsFile::_file_touched() {
    _watch();
    const FoundFile found = find_settings_file(_locations.CONFIG_FILE);
    if (found.kind == FoundFile::Kind::usable) {
        _take_from(found);
    }
}

// The watcher drops a file or a folder once it is replaced or removed; this takes up whatever is
// there now. Where the file or its folder is missing, the nearest folder above that exists stands
// for it, so that a folder removed and made again is seen coming back; once it is back, the folder
// above is let go, as it may be a busy home folder.
void SharedSettingsFile::_watch() {
    if (!_locations.reach()) {
        return;
    }
    const QString folder = QFileInfo(final_file(_locations.CONFIG_FILE)).path();
    QStringList wanted;
    for (const QString &path : {_locations.CONFIG_FILE, folder}) {
        if (const QString there = nearest_existing(path); !wanted.contains(there)) {
            wanted += there;
        }
    }
    const QStringList watched = _watcher.files() + _watcher.directories();
    for (const QString &path : watched) {
        if (!wanted.contains(path)) {
            _watcher.removePath(path);
        }
    }
    // The system watches only what its user may read; Qt would warn of any other, in the words
    // of its catalogue. The folder above shows the file coming back readable.
    for (const QString &path : wanted) {
        if (!watched.contains(path) && QFileInfo(path).isReadable()) {
            _watcher.addPath(path);
        }
    }
}

void SharedSettingsFile::_say(const SaveResult &result) {
    if (result == _last_said) {
        return;
    }
    _last_said = result;
    if (!result) {
        std::fprintf(stderr, "daygild: the settings were not saved: %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(result.path())),
                     qPrintable(result.reason()));
    }
}
