# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Fetches what the third-party notices of the Windows program are made from: Qt's own
# qt_attribution.json files, the license texts they name, and Qt's LICENSES folder, out of Debian's
# source package of the Qt that build-qt.sh builds. Kept once per Qt version in a cache folder of
# its own, since the static Qt's cache holds no source once it is built. Sourced by
# build-windows.sh after build-qt.sh; sets QT_ATTRIBUTIONS (the top folder of the Qt source).

fetch_qt_attributions() {
    local version dir work top
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    dir=$QT_WINDOWS_CACHE/qt-attributions-${version//[^A-Za-z0-9.]/_}
    if [ ! -f "$dir/.complete" ]; then
        echo "daygild: fetching Qt's attribution files (qt6-base $version) into $dir"
        ensure_deb_src
        work=$(mktemp -d)
        (cd "$work" && apt_get source --download-only "qt6-base=$version" >/dev/null)
        mkdir "$work/source"
        # Only the attribution files, Qt's own licenses, and the files that the attribution files
        # name: under a megabyte of the 46 MB tarball.
        tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work/source" --wildcards \
            '*/qt_attribution.json' '*/LICENSES/*'
        top=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d)
        # Debian's tarball lacks a few files of Qt's (non-free ones, for other systems).
        tar -tf "$work"/qt6-base_*.orig.tar.xz | LC_ALL=C sort >"$work/contents"
        python3 "$ROOT/tools/windows/third_party_notices.py" files "$top" |
            sed "s|^|$(basename "$top")/|" | LC_ALL=C sort | comm -12 - "$work/contents" \
            >"$work/named"
        tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work/source" -T "$work/named"
        echo "$version" >"$work/source/debian-version"
        rm -rf "$dir"
        mkdir -p "$QT_WINDOWS_CACHE"
        mv "$work/source" "$dir"
        rm -rf "$work"
        touch "$dir/.complete"
    fi
    # shellcheck disable=SC2034  # build-windows.sh hands it to CMake
    QT_ATTRIBUTIONS=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*')
}
