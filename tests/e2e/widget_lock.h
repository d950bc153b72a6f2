// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>

#include "platform/runtime_folder.h"
#include "platform/runtime_names.h"
#include "test_files.h"
#include "x_session.h"

// Whether the process holds a widget's lock, which it takes once Qt has started: a flock of one of
// the lock files in the user's runtime folder, as the system lists the locks it keeps. The
// process id that a lock file holds says nothing here: a file left by a killed widget may name a
// process id that the system has given again to another program since.
inline bool holds_a_widget_lock(qint64 pid) {
    // Lines of /proc/locks: "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; blocked waiters
    // have "->" after the number and hold nothing.
    QStringList held;
    for (const QByteArray &line : read_file("/proc/locks").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid)) {
            held << QString::fromLatin1(fields[5]);
        }
    }
    const QDir folder(runtime_folder().path);
    for (const QString &name : folder.entryList({"daygild-*.lock"}, QDir::Files)) {
        struct stat status {};
        if (lstat(QFile::encodeName(folder.filePath(name)).constData(), &status) == 0 &&
            held.contains(QStringLiteral("%1:%2:%3")
                              .arg(major(status.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(minor(status.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(status.st_ino))) {
            return true;
        }
    }
    return false;
}

// The files of a settings folder in the user's runtime folder: its widget's lock, its save lock
// and the requests left for its widget.
inline QStringList runtime_files_of(const QString &settings_folder) {
    return QDir(runtime_folder().path)
        .entryList({runtime_name(settings_folder) + '*'},
                   QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Waits until `widget` runs, holding its lock, then ends it as the system does at log-out
// (SIGTERM). Empty when it ran and ended with status 0; else what went wrong, with what it said.
inline QString run_then_end(Child &widget) {
    const qint64 pid = widget.process().processId();
    if (!wait_until([&] { return holds_a_widget_lock(pid) || !widget.running(); }, START_WAIT_MS) ||
        !widget.running()) {
        return "it did not run:\n" + widget.said();
    }
    ::kill(pid_t(pid), SIGTERM);
    if (!widget.process().waitForFinished(START_WAIT_MS)) {
        return "it did not end:\n" + widget.said();
    }
    if (widget.process().exitStatus() != QProcess::NormalExit || widget.process().exitCode() != 0) {
        return QStringLiteral("it ended with status %1:\n").arg(widget.process().exitCode()) +
               widget.said();
    }
    return {};
}
