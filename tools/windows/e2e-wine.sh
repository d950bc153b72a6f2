# The real daygild.exe from the zip, under Wine on Xvfb with openbox: where it opens, that it is
# frameless and on top, a screenshot with rounded corners and real Chinese glyphs, the fonts it
# gets, and Escape writing %APPDATA%\Goldmere\settings.json with CR LF line ends.
# Sourced by test-windows.sh, which has built the zip, set up the Wine prefix and started X.

BACKDROP='#00ff00'  # in no palette colour, so a corner that shows it shows the desktop

e2e_fail() {
    echo "daygild: Windows end-to-end check failed: $*" >&2
    for log in "$E2E/daygild.log" "$X_LOG_DIR"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 40 "$log"; }
    done >&2
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local limit=$1 started=$SECONDS
    shift
    until "$@" >/dev/null 2>&1; do
        [ $((SECONDS - started)) -lt "$limit" ] || return 1
        sleep 0.5
    done
}

E2E=$(mktemp -d)
daygild_pid=
e2e_cleanup() {
    if [ -n "$daygild_pid" ] && kill -0 "$daygild_pid" 2>/dev/null; then
        kill "$daygild_pid" 2>/dev/null || true
    fi
    rm -rf "$E2E"
}
trap "e2e_cleanup; x_cleanup" EXIT

xsetroot -solid "$BACKDROP"
unzip -q "$ZIP_FILE" -d "$E2E"
exe=$(find "$E2E" -name daygild.exe)
appdata=$(wine_run winepath -u "$(wine_run cmd /c 'echo %APPDATA%' | tr -d '\r')")
settings_file="$appdata/Goldmere/settings.json"
rm -rf "$appdata/Goldmere"

echo "daygild: the fonts each text gets from Windows' own font system under Wine:"
(cd "$WINDOWS_BUILD_DIR" && QT_QPA_PLATFORM=windows wine_run ./tst_fonts.exe) ||
    e2e_fail "a text has characters without glyphs on the Windows platform"

"$ROOT/tools/windows/wine-run.sh" "$WINE_PREFIX" "$exe" >"$E2E/daygild.log" 2>&1 &
daygild_pid=$!
find_window() { window=$(xdotool search --onlyvisible --name '^Daygild$' | head -n 1) && [ -n "$window" ]; }
wait_for 180 find_window || e2e_fail "no Daygild window within 180 s"

geometry=$(xdotool getwindowgeometry "$window")
[[ $geometry == *"Position: 1500,60 "* && $geometry == *"Geometry: 390x252"* ]] ||
    e2e_fail "expected 390x252 at 1500,60 on a 1920-wide screen, got: $geometry"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS)
[[ $extents == *"= 0, 0, 0, 0" ]] || e2e_fail "the window has a frame: $extents"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || e2e_fail "not on top"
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
running() { local state; state=$(ps -o stat= -p "$daygild_pid") && [[ $state != Z* ]]; }
wait_for 60 eval '! running' || e2e_fail "Escape did not end daygild.exe"
# The window closed on the press, so Wine saw no release; released again, the key cannot pass
# for held to the widgets the later checks start.
xdotool keyup Escape
wait "$daygild_pid" || e2e_fail "daygild.exe ended with status $?"
daygild_pid=
printf '{\r\n  "monthly_salary": "10000",\r\n  "workdays": "21.75",\r\n  "start_time": "09:00",\r\n  "end_time": "18:00",\r\n  "x": 1500,\r\n  "y": 60,\r\n  "topmost": true\r\n}' >"$E2E/expected.json"
cmp -s "$E2E/expected.json" "$settings_file" ||
    e2e_fail "the settings file is not the expected CR LF text: $(od -c "$settings_file" 2>&1 | head -n 12)"
echo "daygild: Escape wrote %APPDATA%\\Goldmere\\settings.json, $(stat -c %s "$settings_file") bytes with CR LF"
