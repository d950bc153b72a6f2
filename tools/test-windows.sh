#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the Windows program (tools/build-windows.sh), then, under Wine on Xvfb with openbox, runs
# every cross-built test suite through CTest, the end-to-end check of the real daygild.exe from
# the zip and the check of the installer on a Wine prefix of its own. Non-zero on any failure;
# each step says how long it took.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

WINDOWS_BUILD_DIR=${DAYGILD_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
WINE_PREFIX=$WINDOWS_BUILD_DIR/wine-prefix

# timed WHAT COMMAND...: runs the command (a sourced script too), then says how long it took.
timed() {
    local what=$1 started=$SECONDS
    shift
    "$@"
    echo "daygild: $what took $((SECONDS - started)) s"
}

timed "the Windows build" "$ROOT/tools/build-windows.sh"
install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" x11-xserver-utils imagemagick
build window_shot_check  # reads the screenshots, natively

wine_run() { "$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$@"; }
# stop_wine PREFIX: ends every Windows program of the Wine prefix, and its wineserver.
stop_wine() { WINEPREFIX=$1 wineserver -k 2>/dev/null; }

# Our own X server and window manager: Wine draws its windows there, openbox manages them.
start_x_server --openbox
at_exit stop_wine "$WINE_PREFIX"

# One prefix for all runs, made before the suites start two at a time.
if [ ! -f "$WINE_PREFIX/system.reg" ]; then
    echo "daygild: creating the Wine prefix $WINE_PREFIX"
    logged wineboot wine_run wineboot --init || fail "daygild: wineboot failed"
    WINEPREFIX=$WINE_PREFIX wineserver --wait
fi

# One Wine server for the whole run, with Wine's own services started here, their output going
# nowhere: started by a suite, they would hold that suite's output open as long as they run, and
# CTest would wait for it. A suite that hangs all the same fails after 15 minutes with its output
# instead of holding the run, and none waits on a terminal it does not use.
WINEPREFIX=$WINE_PREFIX wineserver --persistent
wine_run wineboot </dev/null >/dev/null 2>&1 || fail "daygild: Wine's services did not start"
timed "the suites under Wine" ctest --test-dir "$WINDOWS_BUILD_DIR" --output-on-failure -j2 \
    --timeout 900 </dev/null
timed "the end-to-end check" source "$ROOT/tools/windows/e2e-wine.sh"
timed "the end-to-end check at 144 dpi" source "$ROOT/tools/windows/e2e-wine-144dpi.sh"
timed "the installer check" source "$ROOT/tools/windows/installer-wine.sh"
