// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "platform/canonical_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// As many as the system follows before it gives up on a loop of links.
constexpr int MAX_LINKS = 40;

QString canonical_path(const QString &path, int links_left) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString missing;
    for (;;) {
        const QFileInfo info(existing);
        if (info.exists()) {
            return QDir::cleanPath(info.canonicalFilePath() + missing);
        }
        // exists() looks through links, so a link that gets here leads nowhere yet.
        if (info.isSymLink() && links_left > 0) {
            return canonical_path(info.symLinkTarget() + missing, links_left - 1);
        }
        const QString parent = info.path();
        if (parent == existing) {
            return QDir::cleanPath(existing + missing);
        }
        // With only /a there, /a/b/c leaves "/b/c" here.
        missing.prepend(QLatin1Char('/') + info.fileName());
        existing = parent;
    }
}

}  // namespace

QString canonical_path(const QString &path) {
    return canonical_path(path, MAX_LINKS);
}
