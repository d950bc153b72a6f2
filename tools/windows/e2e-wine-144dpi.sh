# The real daygild.exe at 144 dpi (150 %, the factory setting of many Windows laptops) under
# Wine: the window is 585x378 device pixels, its border 2 px on every side, and its rounded
# region has corners 1.5 times as large as at 96 dpi.
# Sourced after e2e-wine.sh, whose helpers (e2e_fail, wait_for) and files ($exe, $E2E,
# $BACKDROP, $settings_file) it uses; the Wine prefix is set back to 96 dpi when it ends.

set_dpi() {
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    WINEPREFIX=$WINE_PREFIX wineserver -k 2>/dev/null || true
    WINEPREFIX=$WINE_PREFIX wineserver --wait 2>/dev/null || true
}
dpi_cleanup() {
    [ -n "$daygild_pid" ] && kill "$daygild_pid" 2>/dev/null
    daygild_pid=
    set_dpi 96
}

rm -rf "$(dirname "$settings_file")"
# The Escape that ended the run before went to a window that closed on its press; Wine may
# still take the key for held, and would close the next widget with it.
xdotool keyup Escape
set_dpi 144
"$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$exe" >"$E2E/daygild.log" 2>&1 &
daygild_pid=$!
find_window() { window=$(xdotool search --onlyvisible --name '^Daygild$' | head -n 1) && [ -n "$window" ]; }
wait_for 180 find_window || { dpi_cleanup; e2e_fail "no Daygild window at 144 dpi within 180 s"; }

geometry=$(xdotool getwindowgeometry "$window")
if [[ $geometry != *"Geometry: 585x378"* ]]; then
    dpi_cleanup
    e2e_fail "expected 585x378 at 144 dpi, got: $geometry"
fi
read -r left top < <(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")
echo "daygild: at 144 dpi daygild.exe opened at $left,$top, 585x378"

sleep 3  # the corners are applied 80 ms after start
shot=$WINDOWS_BUILD_DIR/wine-main-page-144dpi.png
import -window root "$shot"
pixel() { convert "$shot" -format '%[hex:p{'"$((left + $1)),$((top + $2))"'}]' info: | cut -c1-6; }
backdrop=${BACKDROP#\#}
backdrop=${backdrop^^}
border=344437
window_colour=0D1510
# Corners of 39 device pixels: (5, 5) lies outside them, and inside corners of 26.
checks=(
    "0 0 $backdrop" "584 0 $backdrop" "0 377 $backdrop" "584 377 $backdrop"
    "5 5 $backdrop" "579 5 $backdrop" "5 372 $backdrop" "579 372 $backdrop"
    "20 20 $window_colour"
    "292 0 $border" "292 1 $border" "292 2 $window_colour"
    "292 377 $border" "292 376 $border" "292 375 $window_colour"
    "0 189 $border" "1 189 $border" "2 189 $window_colour"
    "584 189 $border" "583 189 $border" "582 189 $window_colour"
)
for check in "${checks[@]}"; do
    read -r x y expected <<<"$check"
    actual=$(pixel "$x" "$y")
    if [ "${actual^^}" != "$expected" ]; then
        dpi_cleanup
        e2e_fail "at 144 dpi the pixel $x,$y of the window is #$actual, not #$expected (shot: $shot)"
    fi
done
echo "daygild: at 144 dpi the corners are rounded 39 px wide and the border is 2 px on every side"
dpi_cleanup
