# shellcheck shell=bash
# An X server of the script's own, and the windows on it.

# What these helpers run: Xvfb, openbox, xprop (x11-utils) and xdotool.
# shellcheck disable=SC2034  # installed by the scripts
X_PACKAGES=(xvfb openbox x11-utils xdotool)
# The processes of the X server last started, its window manager last.
X_SERVER_PIDS=()

# start_x_server [--openbox] [SCREEN]: starts Xvfb with one screen of SCREEN (1920x1080x24 unless
# given) and points DISPLAY at it, so that what the script starts after shows there and nowhere
# else; with --openbox, openbox too, once it manages the screen. Xvfb picks a free display itself
# and names it once it accepts clients (-displayfd), so that servers started side by side never
# take the same one. Each gets 120 s to come up (a cold disk makes the first start slow).
start_x_server() {
    local with_openbox=false display_file xvfb
    if [ "${1:-}" = --openbox ]; then
        with_openbox=true
        shift
    fi
    open_logs
    display_file=$(mktemp "$LOG_DIR/display.XXXXXX")
    start_process xvfb Xvfb -displayfd 3 -screen 0 "${1:-1920x1080x24}" -nolisten tcp \
        3>"$display_file"
    xvfb=$!
    X_SERVER_PIDS=("$xvfb")
    wait_for 120 display_named_or_ended "$display_file" "$xvfb"
    [ -s "$display_file" ] || fail "daygild: Xvfb did not start within 120 s"
    DISPLAY=:$(<"$display_file")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    if $with_openbox; then
        start_process openbox openbox
        X_SERVER_PIDS+=("$!")
        wait_for 120 window_manager_running ||
            fail "daygild: openbox did not start within 120 s"
    fi
}

# stop_x_server: ends the X server last started, and its window manager first.
stop_x_server() {
    local i
    for ((i = ${#X_SERVER_PIDS[@]} - 1; i >= 0; i--)); do
        stop_process "${X_SERVER_PIDS[i]}"
    done
    X_SERVER_PIDS=()
}

display_named_or_ended() {
    [ -s "$1" ] || process_ended "$2"
}

window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# find_window NAME: puts in WINDOW the first visible window whose name is NAME exactly; fails when
# there is none.
find_window() {
    WINDOW=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1) && [ -n "$WINDOW" ]
}

# wait_for_window SECONDS NAME PID: waits until the process PID shows a window named NAME (see
# find_window); fails when SECONDS pass first, or at once when the process ends.
wait_for_window() {
    wait_for "$1" window_found_or_process_ended "$2" "$3" && [ -n "$WINDOW" ]
}

window_found_or_process_ended() {
    find_window "$1" || process_ended "$2"
}
