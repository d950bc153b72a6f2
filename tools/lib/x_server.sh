# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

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
# take the same one. Each gets 120 s to come up (a cold disk makes the first start slow). Started
# at the same moment as several others, Xvfb now and then names a display on which no client gets
# through (openbox: "Failed to open the display"); another server then does, so up to three are
# tried.
start_x_server() {
    local with_openbox=false attempt
    if [ "${1:-}" = --openbox ]; then
        with_openbox=true
        shift
    fi
    for attempt in 1 2 3; do
        start_x_server_once "$with_openbox" "${1:-1920x1080x24}" && return 0
        echo "daygild: no client got through to the X server on $DISPLAY (try $attempt of 3)" >&2
        stop_x_server
    done
    fail "daygild: no X server took clients in three tries"
}

# start_x_server_once OPENBOX SCREEN: one try of start_x_server; fails when the server or the
# window manager does not come up.
start_x_server_once() {
    local display_file
    open_logs
    display_file=$(mktemp "$LOG_DIR/display.XXXXXX")
    start_process xvfb Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$display_file"
    X_SERVER_PID=$!
    wait_for 120 display_named_or_ended "$display_file" "$X_SERVER_PID"
    [ -s "$display_file" ] || return 1
    DISPLAY=:$(<"$display_file")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    wait_for 30 xprop -root || return 1
    if $1; then
        start_process openbox openbox
        WINDOW_MANAGER_PID=$!
        wait_for 120 window_manager_running_or_ended "$WINDOW_MANAGER_PID" &&
            ! process_ended "$WINDOW_MANAGER_PID"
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

window_manager_running_or_ended() {
    window_manager_running || process_ended "$1"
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
