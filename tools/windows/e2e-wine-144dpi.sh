# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The real daygild.exe at 144 dpi (150 %, the factory setting of many Windows laptops) under
# Wine: the window is 585x378 device pixels, its border 2 px on every side, and its rounded
# region has corners 1.5 times as large as at 96 dpi.
# Sourced after e2e-wine.sh, whose BACKDROP, E2E_EXE, E2E_SETTINGS_FILE and e2e_fail it uses; the
# Wine prefix is set back to 96 dpi when it ends, or the script does.

set_dpi() {
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    stop_wine "$WINE_PREFIX" || true
    WINEPREFIX=$WINE_PREFIX wineserver --wait 2>/dev/null || true
}
restore_dpi() {
    if $dpi_raised; then
        set_dpi 96
        dpi_raised=false
    fi
}

rm -rf "$(dirname "$E2E_SETTINGS_FILE")"
# The Escape that ended the run before went to a window that closed on its press; Wine may
# still take the key for held, and would close the next widget with it.
xdotool keyup Escape
set_dpi 144
dpi_raised=true
at_exit restore_dpi
start_process daygild-144dpi "$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$E2E_EXE"
daygild_pid=$!
wait_for_window 180 "$PRODUCT_NAME" "$daygild_pid" ||
    e2e_fail "no $PRODUCT_NAME window at 144 dpi within 180 s"

geometry=$(xdotool getwindowgeometry "$WINDOW")
[[ $geometry == *"Geometry: 585x378"* ]] || e2e_fail "expected 585x378 at 144 dpi, got: $geometry"
read -r left top < <(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")
echo "daygild: at 144 dpi daygild.exe opened at $left,$top, 585x378"

sleep 3  # the corners are applied 80 ms after start
shot=$WINDOWS_BUILD_DIR/wine-main-page-144dpi.png
import -window root "$shot"
pixel() { convert "$shot" -format '%[hex:p{'"$((left + $1)),$((top + $2))"'}]' info: | cut -c1-6; }
desktop=${BACKDROP#\#}
desktop=${desktop^^}
border=344437
window_colour=0D1510
# Corners of 39 device pixels: (5, 5) lies outside them, and inside corners of 26.
checks=(
    "0 0 $desktop" "584 0 $desktop" "0 377 $desktop" "584 377 $desktop"
    "5 5 $desktop" "579 5 $desktop" "5 372 $desktop" "579 372 $desktop"
    "20 20 $window_colour"
    "292 0 $border" "292 1 $border" "292 2 $window_colour"
    "292 377 $border" "292 376 $border" "292 375 $window_colour"
    "0 189 $border" "1 189 $border" "2 189 $window_colour"
    "584 189 $border" "583 189 $border" "582 189 $window_colour"
)
for check in "${checks[@]}"; do
    read -r x y expected <<<"$check"
    actual=$(pixel "$x" "$y")
    [ "${actual^^}" = "$expected" ] ||
        e2e_fail "at 144 dpi the pixel $x,$y of the window is #$actual, not #$expected (shot: $shot)"
done
echo "daygild: at 144 dpi the corners are rounded 39 px wide and the border is 2 px on every side"
stop_process "$daygild_pid"
restore_dpi
