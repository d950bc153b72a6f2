# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Builds a static Qt for 64-bit Windows from Debian's own Qt source, once, into a cache outside the
# source tree; later runs reuse it. Sourced by build-windows.sh after lib/setup.sh; sets QT_WINDOWS.
#
# The cache is keyed by the Qt source version, the MinGW compiler version and this recipe (the
# options below and the toolchain file), so a change to any of them builds a new Qt beside the old.

QT_WINDOWS_CACHE=${DAYGILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/daygild}
TOOLCHAIN_FILE=$ROOT/tools/windows/mingw-toolchain.cmake

# Only what the widget and its tests use. The Debian tarball has no src/3rdparty/wintab, hence no
# tablet events; OpenGL stays at its default because the 6.4 Windows plug-in does not build
# without it. Third-party libraries come from Qt's own copies, never from the Linux system.
QT_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_libpng=OFF
    -DFEATURE_system_libjpeg=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)

# Debian's Qt source is only reachable with a deb-src entry for the suite the machine runs.
ensure_deb_src() {
    grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
    local entry=/etc/apt/sources.list.d/daygild-deb-src.sources
    echo "daygild: adding a deb-src entry ($entry) to fetch Debian's Qt source"
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suite" "$suite" | as_root tee "$entry" >/dev/null
    apt_get update
}

qt_cache_key() {
    local qt_version compiler recipe
    qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
    recipe=$( (printf '%s\n' "${QT_OPTIONS[@]}"; cat "$TOOLCHAIN_FILE") | sha256sum | cut -c1-12)
    echo "qt-${qt_version//[^A-Za-z0-9.]/_}-mingw-gcc$compiler-$recipe"
}

build_windows_qt() {
    local key prefix work
    key=$(qt_cache_key)
    prefix=$QT_WINDOWS_CACHE/$key
    # shellcheck disable=SC2034  # build-windows.sh builds with it
    QT_WINDOWS=$prefix
    # Two builds at once share one cache entry: the second waits for the first, then reuses its
    # Qt. The lock is let go once Qt is there, or by the kernel when a killed build ends.
    mkdir -p "$QT_WINDOWS_CACHE"
    exec {QT_LOCK_FD}>"$QT_WINDOWS_CACHE/$key.lock"
    if ! flock -n "$QT_LOCK_FD"; then
        echo "daygild: waiting for the other build that holds $QT_WINDOWS_CACHE/$key.lock"
        flock "$QT_LOCK_FD"
    fi
    if [ -f "$prefix/.complete" ]; then
        echo "daygild: reusing the Windows Qt in $prefix"
        exec {QT_LOCK_FD}>&-
        return 0
    fi
    echo "daygild: building a static Windows Qt into $prefix (about 40 minutes on two cores, once)"
    local started=$SECONDS
    work=$QT_WINDOWS_CACHE/$key.work
    # An interrupted build goes on where it stopped: the source and its configuration are kept
    # until the install is complete.
    if [ ! -f "$work/.configured" ]; then
        ensure_deb_src
        rm -rf "$work" "$prefix"
        mkdir -p "$work" "$prefix"
        # Host tools and source of the same version: Debian's moc and rcc run in the cross build.
        (cd "$work" && apt_get source --download-only \
            "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
        tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work"
        # Qt records its toolchain file for the projects built with it: keep a copy beside it.
        cp "$TOOLCHAIN_FILE" "$prefix/mingw-toolchain.cmake"
        cmake -S "$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*')" \
            -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" "${QT_OPTIONS[@]}" \
            >"$work/configure.log" || { tail -n 40 "$work/configure.log" >&2; exit 1; }
        touch "$work/.configured"
    fi
    cmake --build "$work/build" --parallel "$(nproc)"
    cmake --install "$work/build" >/dev/null
    rm -rf "$work"
    touch "$prefix/.complete"
    exec {QT_LOCK_FD}>&-
    echo "daygild: Windows Qt built in $((SECONDS - started)) s"
}
