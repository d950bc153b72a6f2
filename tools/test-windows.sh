#!/usr/bin/env bash
# Builds the Windows program (tools/build-windows.sh), then, under Wine on Xvfb with openbox, runs
# every cross-built test suite through CTest, the end-to-end check of the real daygild.exe from
# the zip and the check of the installer on a Wine prefix of its own. Non-zero on any failure;
# each step says how long it took.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

WINDOWS_BUILD_DIR=${DAYGILD_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
WINE_PREFIX=$WINDOWS_BUILD_DIR/wine-prefix
X_PACKAGES=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick)

# timed WHAT COMMAND...: runs the command (a sourced script too), then says how long it took.
timed() {
    local what=$1 started=$SECONDS
    shift
    "$@"
    echo "daygild: $what took $((SECONDS - started)) s"
}

timed "the Windows build" "$ROOT/tools/build-windows.sh"
ZIP_FILE=$(ls "$WINDOWS_BUILD_DIR"/daygild-*-win64.zip)
install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}"
build window_shot_check  # reads the screenshots, natively

wine_run() { "$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$@"; }

X_LOG_DIR=$(mktemp -d)
x_pids=()
x_cleanup() {
    WINEPREFIX=$WINE_PREFIX wineserver -k 2>/dev/null || true
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$X_LOG_DIR"
}
trap x_cleanup EXIT

x_failed() {
    echo "daygild: $*" >&2
    for log in "$X_LOG_DIR"/*.log; do echo "--- $log"; cat "$log"; done >&2
    exit 1
}

# Our own X server and window manager: Wine draws its windows there, openbox manages them.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$X_LOG_DIR/display" 2>"$X_LOG_DIR/xvfb.log" &
x_pids+=($!)
for _ in $(seq 1200); do [ -s "$X_LOG_DIR/display" ] && break; sleep 0.1; done
[ -s "$X_LOG_DIR/display" ] || x_failed "Xvfb did not start within 120 s (a cold disk makes its start slow)"
export DISPLAY=:$(cat "$X_LOG_DIR/display")
openbox >"$X_LOG_DIR/openbox.log" 2>&1 &
x_pids+=($!)
for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || x_failed "openbox did not start within 120 s"

# One prefix for all runs, made before the suites start two at a time.
if [ ! -f "$WINE_PREFIX/system.reg" ]; then
    echo "daygild: creating the Wine prefix $WINE_PREFIX"
    wine_run wineboot --init >"$X_LOG_DIR/wineboot.log" 2>&1 || x_failed "wineboot failed"
    WINEPREFIX=$WINE_PREFIX wineserver --wait
fi

# One Wine server for the whole run, with Wine's own services started here, their output going
# nowhere: started by a suite, they would hold that suite's output open as long as they run, and
# CTest would wait for it. A suite that hangs all the same fails after 15 minutes with its output
# instead of holding the run, and none waits on a terminal it does not use.
WINEPREFIX=$WINE_PREFIX wineserver --persistent
wine_run wineboot </dev/null >/dev/null 2>&1 || x_failed "Wine's services did not start"
timed "the suites under Wine" ctest --test-dir "$WINDOWS_BUILD_DIR" --output-on-failure -j2 \
    --timeout 900 </dev/null
timed "the end-to-end check" source "$ROOT/tools/windows/e2e-wine.sh"
timed "the end-to-end check at 144 dpi" source "$ROOT/tools/windows/e2e-wine-144dpi.sh"
timed "the installer check" source "$ROOT/tools/windows/installer-wine.sh"
