# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The Debian source package of the commit checked out (HEAD): the upstream tarball, which is what
# `git archive` gives (debian/ is export-ignored), and the tree unpacked from it with debian/
# beside, ready for dpkg-buildpackage.

# The upstream version of debian/changelog (CMake checks that it is CHANGELOG.md's and
# project(VERSION)'s).
upstream_version() {
    dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version | sed 's/-[^-]*$//'
}

# make_source_tree FOLDER: writes FOLDER/daygild_VERSION.orig.tar.gz and FOLDER/daygild-VERSION/
# (removed first), and prints the path of the tree.
make_source_tree() {
    local folder=$1 version tree
    version=$(upstream_version)
    tree=$folder/daygild-$version
    if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
        echo "daygild: this checkout has changes that are not committed; the package is of HEAD alone" >&2
    fi
    mkdir -p "$folder"
    rm -rf "$tree"
    git -C "$ROOT" archive --format=tar.gz --prefix="daygild-$version/" \
        -o "$folder/daygild_$version.orig.tar.gz" HEAD
    tar -xzf "$folder/daygild_$version.orig.tar.gz" -C "$folder"
    # The folder's own tree, not the commit's, so that its attributes keep nothing out.
    git -C "$ROOT" archive --format=tar --prefix=debian/ HEAD:debian | tar -x -C "$tree"
    echo "$tree"
}
