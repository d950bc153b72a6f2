#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Whether the starts and ends of other copies wake a widget that nobody can see. On a private Xvfb
# with openbox, the real program runs unseen (minimised, on another desktop, covered by a
# full-screen window); for MEASURE_SECONDS it is left alone, then for as long again another copy,
# with a settings folder of its own, starts every 2 s and is ended (SIGTERM) once it holds its lock
# and shows its window: first a copy on Qt's offscreen platform, which meets the widget only in
# the runtime folder (its lock, the clearing of stale files, its save lock), then a copy on the
# same display, whose window the window manager also announces to every client (_NET_CLIENT_LIST
# and the like on the root window, which Qt listens to). Counted are the unseen widget's wake-ups:
# voluntary and involuntary context switches summed over its threads, per second. Goal: at most
# 0.2 a second in every state.
# Usage: tools/measure_other_copies.sh   (installs what is missing and builds under build/ first)
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

MEASURE_SECONDS=${MEASURE_SECONDS:-20}
PERIOD_SECONDS=2
GOAL=0.2

install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" x11-utils
build daygild >/dev/null
program=$BUILD_DIR/app/daygild

folders=$(mktemp -d)
at_exit rm -rf "$folders"
# Not kept on top, so that a window can cover it.
mkdir -p "$folders/watched/Goldmere"
printf '{\n  "x": 100,\n  "y": 100,\n  "topmost": false\n}\n' \
    >"$folders/watched/Goldmere/settings.json"

# Context switches of a process, summed over its threads.
switches() {
    local total=0 task
    for task in /proc/"$1"/task/*; do
        total=$((total + $(awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' \
            "$task"/status)))
    done
    echo "$total"
}

seconds_now() {
    echo "${EPOCHREALTIME/./}"
}

# PLATFORM: one copy of another settings folder, started, waited for until it holds its lock and
# shows its window, and ended.
start_and_end_a_copy() {
    local pid
    start_process copy env APPDATA="$folders/other" QT_QPA_PLATFORM="$1" "$program"
    pid=$!
    if [ "$1" = offscreen ]; then
        wait_for 60 lock_held_by "$pid" || fail "measure_other_copies: a copy took no lock"
    else
        wait_for_window 60 Daygild "$pid" || fail "measure_other_copies: a copy showed no window"
    fi
    stop_process "$pid"
}

# Whether the process holds a flock, as the system lists them: the widget's lock, taken once Qt
# has started and before the window is made.
lock_held_by() {
    awk -v pid="$1" '$2 == "FLOCK" && $5 == pid { found = 1 } END { exit !found }' /proc/locks
}

# COPIES: prints the wake-ups per second of the widget and how many copies came and went, with
# copies on that platform (offscreen, xcb), or none.
count_wake_ups() {
    local platform=$1 copies=0 s0 s1 t0 t1 next
    s0=$(switches "$widget")
    t0=$(seconds_now)
    if [ "$platform" != none ]; then
        next=$t0
        while [ $(($(seconds_now) - t0)) -lt $((MEASURE_SECONDS * 1000000)) ]; do
            start_and_end_a_copy "$platform"
            copies=$((copies + 1))
            next=$((next + PERIOD_SECONDS * 1000000))
            sleep "$(awk -v us=$((next - $(seconds_now))) 'BEGIN { print (us > 0 ? us / 1e6 : 0) }')"
        done
    else
        sleep "$MEASURE_SECONDS"
    fi
    t1=$(seconds_now)
    s1=$(switches "$widget")
    awk -v s=$((s1 - s0)) -v us=$((t1 - t0)) -v n="$copies" 'BEGIN { printf "%.2f %d", s / us * 1e6, n }'
}

# STATE: one line of the table, the widget unseen in that state meanwhile.
measure() {
    local alone offscreen offscreen_copies on_display display_copies
    sleep 2  # the window manager and the server settle the new state
    read -r alone _ <<<"$(count_wake_ups none)"
    read -r offscreen offscreen_copies <<<"$(count_wake_ups offscreen)"
    read -r on_display display_copies <<<"$(count_wake_ups xcb)"
    awk -v state="$1" -v a="$alone" -v o="$offscreen" -v on="$offscreen_copies" \
        -v d="$on_display" -v dn="$display_copies" -v goal="$GOAL" 'BEGIN {
        printf "  %-14s %8.2f /s %8.2f /s (%2d) %8.2f /s (%2d)   %s, %s\n", state, a, o, on, d, dn,
               (a <= goal && o <= goal) ? "met" : "not met", d <= goal ? "met" : "not met" }'
}

start_x_server --openbox
start_process widget env APPDATA="$folders/watched" "$program"
widget=$!
wait_for_window 120 Daygild "$widget" || fail "measure_other_copies: the widget showed no window"
window=$WINDOW

echo "wake-ups per second of an unseen widget while another copy starts and ends every" \
    "${PERIOD_SECONDS} s (${MEASURE_SECONDS} s each, Xvfb, openbox)"
printf '  %-14s %11s %16s %16s   %s\n' state alone "offscreen (n)" "on X (n)" \
    "goal <= $GOAL: alone and offscreen, on X"
xdotool windowminimize "$window"
measure minimised
xdotool windowactivate "$window" 2>/dev/null || true
xdotool set_desktop 1
measure "other desktop"
xdotool set_desktop 0
start_process cover xmessage -geometry 1920x1080+0+0 cover
cover=$!
wait_for 60 find_window --class Xmessage || fail "measure_other_copies: the cover did not show"
measure covered
stop_process "$cover"
stop_process "$widget"
stop_x_server
