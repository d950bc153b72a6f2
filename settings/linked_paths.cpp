// SPDX-FileCopyrightText: 2026 The Daygild developers
// SPDX-License-Identifier: MIT

#include "settings/linked_paths.h"

#include <QFileInfo>

#include "settings/native_file.h"

namespace {

// Beyond any chain of links the system follows (Linux stops at 40); also ends a loop of links.
constexpr int MOST_LINKS_FOLLOWED = 128;

// Climbs to the nearest folder that exists, then makes the missing ones on the way back: with only
// /a there, /a/b/c makes /a/b first, then /a/b/c.
SaveResult make_folder_through_links(const QString &path, int links_left) {
    const QFileInfo folder(path);
    if (folder.isDir()) {
        return SaveResult::done();
    }
    // isDir() follows links, so a link seen here leads to no folder yet. This comes before
    // exists(), which is false for a link whose target is missing.
    if (folder.isSymLink()) {
        if (links_left == 0) {
            return SaveResult::failed(path, QStringLiteral("too many levels of symbolic links"));
        }
        return make_folder_through_links(folder.symLinkTarget(), links_left - 1);
    }
    if (folder.exists()) {
        return SaveResult::failed(path, QStringLiteral("not a folder"));
    }
    const QString parent = folder.path();
    // A root is its own parent, which ends the climb.
    if (parent != path) {
        if (SaveResult above = make_folder_through_links(parent, links_left); !above) {
            return above;
        }
    }
    return make_one_folder(path);
}

}  // namespace

// A path that is no link comes back as given, and the file named at the end need not exist.
QString final_file(const QString &path) {
    QFileInfo file(path);
    for (int links = 0; links < MOST_LINKS_FOLLOWED && file.isSymLink(); ++links) {
        file.setFile(file.symLinkTarget());
    }
    return file.filePath();
}

// Checks each link before following it, down to the first path that is not a link; a plain or
// missing path passes.
SaveResult check_link_owners(const QString &path) {
    QFileInfo link(path);
    for (int links = 0; links < MOST_LINKS_FOLLOWED && link.isSymLink(); ++links) {
        if (!link_is_trusted(link.filePath())) {
            return SaveResult::failed(
                link.filePath(),
                QStringLiteral("a link that belongs to another user, left as it is"));
        }
        link.setFile(link.symLinkTarget());
    }
    return SaveResult::done();
}

SaveResult make_folder(const QString &path) {
    return make_folder_through_links(path, MOST_LINKS_FOLLOWED);
}
