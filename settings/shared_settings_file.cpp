#include "settings/shared_settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "settings/config_loader.h"
#include "settings/linked_paths.h"
#include "settings/save_lock.h"
#include "settings/unreadable_copy.h"

SharedSettingsFile::SharedSettingsFile(SettingsLocations locations, QObject *parent)
    : QObject(parent), _locations(std::move(locations)) {
    // A file replaced by a rename (our saves, most editors) is a new file, which only the folder
    // sees arrive; one written in place only the file itself reports.
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &SharedSettingsFile::_file_touched);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this,
            &SharedSettingsFile::_file_touched);
}

SettingsRecord SharedSettingsFile::load() {
    LoadedConfig loaded = load_config_and_source(_locations);
    if (loaded.from_config_file) {
        _base = loaded.record;
    }
    return std::move(loaded.record);
}

void SharedSettingsFile::follow(LiveSettings live, TakeEdits take) {
    _live = std::move(live);
    _take = std::move(take);
    _synced = _live();
    _watch();
}

SaveResult SharedSettingsFile::save(Moment now) {
    const SaveResult result = _save(now);
    _say(result);
    return result;
}

SaveResult SharedSettingsFile::_save(Moment now) {
    // The folder is locked, so it must exist first, and a linked one may not yet.
    if (SaveResult made = make_settings_folders(_locations); !made) {
        return made;
    }
    const QString file = final_file(_locations.CONFIG_FILE);
    const SaveLock lock(QFileInfo(file).path());
    const FoundFile found = find_settings_file(file);
    // What it holds may be another copy's edits, which replacing it now would lose; the next save
    // tries to read it again.
    if (found.kind == FoundFile::Kind::unreadable) {
        return SaveResult::failed(file, QStringLiteral("could not be read: ") + found.reason);
    }
    QString kept_copy;
    if (found.kind == FoundFile::Kind::usable) {
        _take_from(found.record);
    } else if (found.kind == FoundFile::Kind::unusable) {
        if (SaveResult kept = keep_unreadable_file(file, now, kept_copy); !kept) {
            return SaveResult::failed(
                file,
                QStringLiteral("not usable, and no copy of it could be kept: ") + kept.reason());
        }
    }
    const SavedSettings live = _live();
    const SaveResult saved = save_settings_file(_locations, live);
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

void SharedSettingsFile::_take_from(const SettingsRecord &file) {
    const SavedSettings before = _live();
    const FileEdits edits = edits_to_take(_base, file, _synced, before);
    if (!edits.empty()) {
        _take(edits);
        _synced = synced_after_taking(_synced, before, _live());
    }
    _base = file;
}

// Unusable or half-written, a file stays as it is until the next save: a usable one comes soon
// enough when someone is still writing it.
void SharedSettingsFile::_file_touched() {
    _watch();
    const FoundFile found = find_settings_file(_locations.CONFIG_FILE);
    if (found.kind == FoundFile::Kind::usable) {
        _take_from(found.record);
    }
}

// The watcher drops a file once it is replaced or removed; this takes up whatever is there now.
void SharedSettingsFile::_watch() {
    const QString folder = QFileInfo(final_file(_locations.CONFIG_FILE)).path();
    for (const QString &path : {_locations.CONFIG_FILE, folder}) {
        if (!_watcher.files().contains(path) && !_watcher.directories().contains(path) &&
            QFileInfo::exists(path)) {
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
