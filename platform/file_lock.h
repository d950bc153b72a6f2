// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// An exclusive lock that the system keeps for this process on a file. The system lets it go when
// the process ends, however it ends, so a file left behind by a crash is free at once, and what
// the file holds never matters: it names the holder's process for the foreground hand-over and
// nothing more. The file is removed again when the lock is let go.
class FileLock {
  public:
    enum class State { held, held_by_another, failed };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Locks the file at the path, made when there is none.
    State acquire();
    // Locks a new file at the path in place of the one a holder that does not answer keeps
    // locked. That holder then keeps the lock of a file the path no longer names, which it learns
    // from holds_path().
    State take_over();
    // Whether this lock is held and the path still names its file.
    bool holds_path() const;
    // The process that holds the file at the path, by what it wrote there; 0 when unknown.
    std::int64_t holder() const;
    // Lets go now, removing the file if the path still names it. Also for a way out of the
    // program that skips the destructors.
    void release();

    // Removes the file at the path when it is a plain file of this user's that nobody holds: a
    // lock file or a save lock left by a copy that was killed. Never follows or removes a link
    // or anything but a plain file. A start that opened the file meanwhile finds that the path
    // no longer names it and makes a new one. True when it was removed.
    static bool remove_if_free(const QString &path);

  private:
    // The first bytes of the file at the path, empty when it cannot be read.
    QByteArray _read_text() const;
    // What a holder writes into its file: its process id.
    static QByteArray _holder_text();

    QString _path;
    std::intptr_t _handle = -1;
};
