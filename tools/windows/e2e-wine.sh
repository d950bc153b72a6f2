# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The real daygild.exe from the zip, under Wine on Xvfb with openbox: where it opens, that it is
# frameless and on top, a screenshot with rounded corners and real Chinese glyphs, the fonts it
# gets, and Escape writing Goldmere\settings.json with CR LF line ends beside the exe, as the
# zip's marker `portable` asks, and nothing in %APPDATA%.
# Sourced by test-windows.sh, which has built the zip, set up the Wine prefix and started X.
# The 144 dpi check after it uses BACKDROP, E2E_EXE, E2E_SETTINGS_FILE and e2e_fail.

BACKDROP='#00ff00'  # in no palette colour, so a corner that shows it shows the desktop

e2e_fail() {
    fail "daygild: Windows end-to-end check failed: $*"
}

e2e=$(mktemp -d)
at_exit rm -rf "$e2e"
xsetroot -solid "$BACKDROP"
unzip -q "$(ls "$WINDOWS_BUILD_DIR"/daygild-*-win64.zip)" -d "$e2e"
E2E_EXE=$(find "$e2e" -name daygild.exe)
[ -f "$(dirname "$E2E_EXE")/portable" ] || e2e_fail "the zip has no marker portable beside daygild.exe"
appdata=$(wine_run winepath -u "$(wine_run cmd /c 'echo %APPDATA%' | tr -d '\r')")
E2E_SETTINGS_FILE="$(dirname "$E2E_EXE")/Goldmere/settings.json"
rm -rf "$appdata/Goldmere"

echo "daygild: the fonts each text gets from Windows' own font system under Wine:"
(cd "$WINDOWS_BUILD_DIR" && QT_QPA_PLATFORM=windows wine_run ./tst_fonts.exe) ||
    e2e_fail "a text has characters without glyphs on the Windows platform"

start_process daygild "$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$E2E_EXE"
daygild_pid=$!
wait_for_window 180 "$PRODUCT_NAME" "$daygild_pid" ||
    e2e_fail "no $PRODUCT_NAME window within 180 s"

geometry=$(xdotool getwindowgeometry "$WINDOW")
[[ $geometry == *"Position: 1500,60 "* && $geometry == *"Geometry: 390x252"* ]] ||
    e2e_fail "expected 390x252 at 1500,60 on a 1920-wide screen, got: $geometry"
extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS)
[[ $extents == *"= 0, 0, 0, 0" ]] || e2e_fail "the window has a frame: $extents"
xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not on top"
echo "daygild: daygild.exe opened at 1500,60, 390x252, frameless and on top"

# The corners are applied 80 ms after start; give a loaded machine far more before the shot.
sleep 3
import -window root "$WINDOWS_BUILD_DIR/wine-main-page.png"
"$BUILD_DIR/tools/window_shot_check" "$WINDOWS_BUILD_DIR/wine-main-page.png" 1500 60 "$BACKDROP" ||
    e2e_fail "the screenshot check failed (kept in $WINDOWS_BUILD_DIR/wine-main-page.png)"

# A click on the title gives the window the keyboard; Escape on the main page closes and saves.
# The key goes to the window with the keyboard, as a person's would: Wine may have given the
# widget a new X window since it was found (once seen as BadWindow).
xdotool mousemove 1540 85 click 1
xdotool key Escape
wait_for 60 process_ended "$daygild_pid" || e2e_fail "Escape did not end daygild.exe"
# The window closed on the press, so Wine saw no release; released again, the key cannot pass
# for held to the widgets the later checks start.
xdotool keyup Escape
reap "$daygild_pid" || e2e_fail "daygild.exe ended with status $?"
printf '{\r\n  "monthly_salary": "10000",\r\n  "workdays": "21.75",\r\n  "start_time": "09:00",\r\n  "end_time": "18:00",\r\n  "x": 1500,\r\n  "y": 60,\r\n  "topmost": true\r\n}' >"$e2e/expected.json"
cmp -s "$e2e/expected.json" "$E2E_SETTINGS_FILE" ||
    e2e_fail "the settings file is not the expected CR LF text: $(od -c "$E2E_SETTINGS_FILE" 2>&1 | head -n 12)"
[ ! -e "$appdata/Goldmere" ] || e2e_fail "the portable copy wrote into %APPDATA%: $(ls -R "$appdata/Goldmere")"
echo "daygild: Escape wrote Goldmere\\settings.json beside the portable daygild.exe," \
    "$(stat -c %s "$E2E_SETTINGS_FILE") bytes with CR LF, and nothing in %APPDATA%"
