#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Installs what is missing, builds in Release and runs every test; non-zero on any failure.
# Arguments go on to ctest: ./tools/test.sh -R '^tst_clock$' runs one suite.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

# The window-manager tests run the widget on a real X server with openbox, drive it with xdotool,
# look at it with xprop, cover it with xmessage (both x11-utils) and take its picture with
# ImageMagick's import; the time-zone test binds zone files from tzdata; the screen-change and
# accessibility suites reach Qt's platform interface (its private headers); the start-at-login
# entry is checked with desktop-file-validate and started by gio; the save-fault test makes POSIX
# calls fail with libfiu; the reasons test compiles a Chinese locale (locales) for glibc's Chinese
# error texts (libc-l10n); the screen-reader test reads the widget through AT-SPI (pyatspi) on the
# accessibility bus of a D-Bus session of its own (dbus-run-session); the check of the Windows
# program's notices runs on python3 and makes archives with ar (binutils), that of the bills of
# materials makes a package with dpkg-deb (dpkg); the signed checksums are made and checked with
# minisign; the software-centre entry is validated by appstreamcli (appstream) and the manual page
# formatted by man (man-db); shellcheck reads the scripts, clang-format the C and C++ files, and
# reuse checks that every file says its license; strace holds a copy's fsync for the tests of a
# save that hangs; the native Wayland suites run the widget in weston's headless compositor through
# Qt's Wayland platform plug-in.
TEST_PACKAGES=(xvfb xauth openbox xdotool x11-utils imagemagick desktop-file-utils libglib2.0-bin
               libfiu-dev tzdata qt6-base-private-dev dbus-daemon at-spi2-core python3-pyatspi
               python3 binutils dpkg minisign appstream man-db shellcheck clang-format reuse strace
               locales libc-l10n weston qt6-wayland)

install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DDAYGILD_BUILD_TESTS=ON
# A suite that hangs fails after 15 minutes with its output instead of holding the run.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2 --timeout 900 "$@" </dev/null
