# shellcheck shell=bash
# An X server of the script's own, and the windows on it.

# What these helpers run: Xvfb, openbox, xprop (x11-utils) and xdotool.
# shellcheck disable=SC2034  # installed by the scripts
X_PACKAGES=(xvfb openbox x11-utils xdotool)
# The processes of the X server last started and of its window manager (none without).
X_SERVER_PID=
WINDOW_MANAGER_PID=

# start_x_server [--openbox] [SCREEN]: starts Xvfb with one screen of SCREEN (1920x1080x24 unless
# given) and points DISPLAY at it, so that what the script starts after shows there and nowhere
# else; with --openbox, openbox too, once it manages the screen. Xvfb picks a free display itself
# and names it once it accepts clients (-displayfd), so that servers started side by side never
# take the same one. Each gets 120 s to come up (a cold disk makes the first start slow).
start_x_server() {
    local with_openbox=false display_file
    if [ "${1:-}" = --openbox ]; then
        with_openbox=true
        shift
    fi
    open_logs
    display_file=$(mktemp "$LOG_DIR/display.XXXXXX")
    start_process xvfb Xvfb -displayfd 3 -screen 0 "${1:-1920x1080x24}" -nolisten tcp \
        3>"$display_file"
    X_SERVER_PID=$!
    wait_for 120 display_named_or_ended "$display_file" "$X_SERVER_PID"
    [ -s "$display_file" ] || fail "daygild: Xvfb did not start within 120 s"
    DISPLAY=:$(<"$display_file")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    if $with_openbox; then
        start_process openbox openbox
        WINDOW_MANAGER_PID=$!
        wait_for 120 window_manager_running ||
            fail "daygild: openbox did not start within 120 s"
    fi
}

# stop_x_server: ends the X server last started, and its window manager first.
stop_x_server() {
    stop_window_manager
    if [ -n "$X_SERVER_PID" ]; then stop_process "$X_SERVER_PID"; fi
    X_SERVER_PID=
}

# stop_window_manager: ends the window manager, leaving its X server without one.
stop_window_manager() {
    if [ -n "$WINDOW_MANAGER_PID" ]; then stop_process "$WINDOW_MANAGER_PID"; fi
    WINDOW_MANAGER_PID=
}

display_named_or_ended() {
    [ -s "$1" ] || process_ended "$2"
}

window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# find_window [--class|--pid] WHAT: puts in WINDOW the first visible window whose name is WHAT
# exactly (or whose class is, or whose process is); fails when there is none.
find_window() {
    local by=--name
    case $1 in --class | --pid) by=$1 && shift ;; esac
    local what=$1
    [ "$by" = --pid ] || what="^$1\$"
    WINDOW=$(xdotool search --onlyvisible "$by" "$what" | head -n 1) && [ -n "$WINDOW" ]
}

# wait_for_window SECONDS NAME PID: waits until the process PID shows a window named NAME (see
# find_window); fails when SECONDS pass first, or at once when the process ends.
wait_for_window() {
    wait_for "$1" window_found_or_process_ended "$2" "$3" && [ -n "$WINDOW" ]
}

window_found_or_process_ended() {
    find_window "$1" || process_ended "$2"
}
