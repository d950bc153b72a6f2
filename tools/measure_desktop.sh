#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The widget on a desktop beside the floor (bench/display/bench_floor_frames, a plain Qt program
# that paints the same nine texts and six stars every 80 ms), all in one run on a private Xvfb:
#   1. wake-ups per second (voluntary context switches) and CPU (ms per second), summed over all
#      threads, in each state of the windows: shown, minimised, covered by a full-screen window,
#      on another desktop (these three under openbox) and covered without a window manager; with
#      them the least a Qt window does at the widget's pace (bench/display/bench_least_repaint);
#   2. from exec to the first picture on the screen, and the memory held two seconds later, of
#      the real program against the floor: alternating runs, medians (bench/startup);
#   3. instructions from start to the first painted frame: the real program and the floor on
#      Xvfb (callgrind, up to the first QBackingStore::flush), and the frame benchmarks offscreen.
# The widget is bench/display/bench_widget_frames: the real window with a fixed moment, so that its
# amount never changes; its window is taken off the top (wmctrl) so that another can cover it.
# BEFORE=<build folder of an earlier commit> adds that build's widget and program as columns.
# Usage: tools/measure_desktop.sh   (installs what is missing and builds under build/ first)
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

STATE_SECONDS=${STATE_SECONDS:-8}
SHOWN_SECONDS=${SHOWN_SECONDS:-30}
START_RUNS=${START_RUNS:-11}
BEFORE=${BEFORE:-}

install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" wmctrl valgrind libxcb-damage0-dev \
    pkg-config
build -DDAYGILD_BUILD_BENCHMARKS=ON daygild bench_widget_frames bench_floor_frames \
    bench_least_repaint bench_first_window >/dev/null

names=(widget)
programs=("$BUILD_DIR/bench/display/bench_widget_frames")
if [ -n "$BEFORE" ]; then
    names+=(before)
    programs+=("$BEFORE/bench/display/bench_widget_frames")
fi
names+=(floor)
programs+=("$BUILD_DIR/bench/display/bench_floor_frames")
# The states also show the least a window can do, which sends its pictures as the widget does.
state_names=("${names[@]}" least)
state_programs=("${programs[@]}" "$BUILD_DIR/bench/display/bench_least_repaint")
state_settings=()
state_settings[${#programs[@]}]=QT_XCB_NO_MITSHM=1

# One line per program: the state, its name, wake-ups per second and CPU in ms per second.
measure_state() {
    local state=$1 seconds=$2 i before=()
    sleep 2  # the window manager and the server settle the new state
    for i in "${!pids[@]}"; do before[i]=$(wake_ups_and_cpu "${pids[i]}"); done
    sleep "$seconds"
    for i in "${!pids[@]}"; do
        read -r s0 c0 <<<"${before[i]}"
        read -r s1 c1 <<<"$(wake_ups_and_cpu "${pids[i]}")"
        awk -v state="$state" -v name="${state_names[i]}" -v s=$((s1 - s0)) -v c=$((c1 - c0)) \
            -v t="$seconds" 'BEGIN { printf "%s %s %.1f %.2f\n", state, name, s / t, c / t / 1e6 }'
    done
}

wait_for_windows() {
    local pid
    windows=()
    for pid in "${pids[@]}"; do
        wait_for 60 find_window --pid "$pid" || fail "measure_desktop: process $pid shows no window"
        windows+=("$WINDOW")
    done
}

cover() {
    start_process cover xmessage -geometry "1920x1080+0+0" cover
    cover_pid=$!
    wait_for 60 find_window --class Xmessage || fail "measure_desktop: the cover did not show"
}

# On a private display with openbox: every program at once, each state in turn.
on_display() {
    local i window
    start_x_server --openbox
    pids=()
    for i in "${!state_programs[@]}"; do
        start_process "${state_names[i]}" env QT_QPA_PLATFORM=xcb \
            ${state_settings[i]:+"${state_settings[i]}"} "${state_programs[i]}"
        pids+=("$!")
    done
    wait_for_windows
    # Side by side, none over another: a window covered by its neighbour would sleep.
    for i in "${!windows[@]}"; do
        wmctrl -i -r "${windows[i]}" -b remove,above
        xdotool windowmove "${windows[i]}" $((40 + 440 * i)) 200
    done

    measure_state shown "$SHOWN_SECONDS"
    for window in "${windows[@]}"; do xdotool windowminimize "$window"; done
    measure_state minimised "$STATE_SECONDS"
    for window in "${windows[@]}"; do xdotool windowactivate "$window" 2>/dev/null || true; done
    cover
    measure_state covered "$STATE_SECONDS"
    stop_process "$cover_pid"
    xdotool set_desktop 1
    measure_state "other-desktop" "$STATE_SECONDS"
    xdotool set_desktop 0
    stop_window_manager
    cover
    measure_state "covered-without-wm" "$STATE_SECONDS"
    stop_process "$cover_pid"
    for i in "${!pids[@]}"; do stop_process "${pids[i]}"; done
    stop_x_server
}

echo "wake-ups per second and CPU in ms per second (Xvfb, openbox), one run, all at once"
# In this shell, not in a pipeline's subshell, so that what it starts is ended when the script ends.
states=$(mktemp)
at_exit rm -f "$states"
on_display >"$states"
awk '
    { key = $1; wake[key, $2] = $3; cpu[key, $2] = $4; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
      if (!($2 in named)) { named[$2] = 1; who[++m] = $2 } }
    END {
        printf "  %-20s", "state"
        for (j = 1; j <= m; ++j) printf "  %18s", who[j]
        printf "\n"
        for (i = 1; i <= n; ++i) {
            printf "  %-20s", order[i]
            for (j = 1; j <= m; ++j) printf "  %8.1f /s %5.2f ms", wake[order[i], who[j]], cpu[order[i], who[j]]
            printf "\n"
        }
        printf "  shown, widget / floor: wake-ups %.2f (goal <= 0.6), CPU %.2f (goal <= 0.5)\n",
               wake["shown", "widget"] / wake["shown", "floor"], cpu["shown", "widget"] / cpu["shown", "floor"]
        printf "  shown, least / floor: CPU %.2f\n", cpu["shown", "least"] / cpu["shown", "floor"]
    }' "$states"

echo "from exec to the first picture, and RSS two seconds later ($START_RUNS alternating runs)"
starts=()
appdata=$(mktemp -d)
at_exit rm -rf "$appdata"
starts+=(-- env APPDATA="$appdata/after" "$BUILD_DIR/app/daygild")
if [ -n "$BEFORE" ]; then
    starts+=(-- env APPDATA="$appdata/before" "$BEFORE/app/daygild")
fi
starts+=(-- env QT_QPA_PLATFORM=xcb "$BUILD_DIR/bench/display/bench_floor_frames")
start_x_server
"$BUILD_DIR/bench/startup/bench_first_window" "$START_RUNS" "${starts[@]}" |
    grep median | sed 's/^/  /'
stop_x_server
echo "  (A the program, ${BEFORE:+B the program before, }the last the floor)"

# callgrind_to_first_flush NAME SETTINGS_FOLDER PROGRAM: instructions from exec to the end of the
# first flush of a picture to the screen, where callgrind writes its count; then it is stopped.
callgrind_to_first_flush() {
    local name=$1 settings=$2 program=$3 out pid
    out=$(mktemp -d)
    start_process "callgrind-$name" env QT_QPA_PLATFORM=xcb APPDATA="$settings" valgrind \
        --tool=callgrind --dump-after='QBackingStore::flush*' --callgrind-out-file="$out/count" \
        "$program"
    pid=$!
    wait_for 120 test -s "$out/count.1" || fail "measure_desktop: $name painted no first frame"
    stop_process "$pid"
    echo "  $name $(awk '/^totals:/ {print $2}' "$out/count.1")"
    rm -rf "$out"
}

echo "instructions from exec to the first picture on the screen (callgrind, Xvfb)"
start_x_server
callgrind_to_first_flush program "$appdata/count-after" "$BUILD_DIR/app/daygild"
if [ -n "$BEFORE" ]; then
    callgrind_to_first_flush before "$appdata/count-before" "$BEFORE/app/daygild"
fi
callgrind_to_first_flush floor "$appdata/count-floor" "$BUILD_DIR/bench/display/bench_floor_frames"
stop_x_server

echo "instructions from start to the first painted frame (callgrind, offscreen)"
for i in "${!programs[@]}"; do
    out=$(mktemp)
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
        "${programs[i]}" --frames 1 >/dev/null 2>&1
    echo "  ${names[i]} $(awk '/^totals:/ {print $2}' "$out")"
    rm -f "$out"
done
