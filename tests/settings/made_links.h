// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Makes links given as "name=target" under `root`, in order; "ROOT" in a target stands for the
// root, and a relative target stays relative, as a dotfile manager may write it.
inline void make_links(const QTemporaryDir &root, const QStringList &links) {
    for (const QString &link : links) {
        const QString name = root.filePath(link.section('=', 0, 0));
        const QString points_to = link.section('=', 1).replace("ROOT", root.path());
        QVERIFY(QDir().mkpath(QFileInfo(name).path()));
        QCOMPARE(::symlink(QFile::encodeName(points_to).constData(),
                           QFile::encodeName(name).constData()),
                 0);
    }
}
