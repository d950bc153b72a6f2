#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Measures the widget's animation against the floor (bench/display), side by side:
#   1. instructions per frame under callgrind, offscreen: (count at 240 frames - count at 40) / 200,
#      so start-up cancels out and the figure repeats on a noisy machine;
#   2. instructions from start to the first painted frame, and per change of the amount on its
#      canvas (bench_amount_changes: a new text, a new size step, a new shade), under callgrind;
#   3. whole-process CPU, voluntary context switches per second (all threads) and resident memory,
#      both programs running at once for MEASURE_SECONDS (default 60) on Xvfb with openbox.
# Usage: tools/measure_frames.sh   (installs what is missing and builds under build/ first)
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

WIDGET=$BUILD_DIR/bench/display/bench_widget_frames
FLOOR=$BUILD_DIR/bench/display/bench_floor_frames
CHANGES=$BUILD_DIR/bench/display/bench_amount_changes
MEASURE_SECONDS=${MEASURE_SECONDS:-60}
WARM_UP_SECONDS=5

# One line per process: CPU time in ns and voluntary context switches, both summed over its
# threads, and resident memory in kB.
sample() {
    local switches cpu
    read -r switches cpu <<<"$(wake_ups_and_cpu "$1")"
    echo "$cpu $switches $(awk '/^VmRSS/ {print $2}' /proc/"$1"/status)"
}

# On an X server of our own with openbox: both programs at once, sampled after a warm-up and again
# MEASURE_SECONDS later.
on_display() {
    start_x_server --openbox 1280x800x24
    start_process widget env QT_QPA_PLATFORM=xcb "$WIDGET"
    local widget_pid=$!
    start_process floor env QT_QPA_PLATFORM=xcb "$FLOOR"
    local floor_pid=$!
    sleep "$WARM_UP_SECONDS"
    local widget_start floor_start
    widget_start=$(sample "$widget_pid")
    floor_start=$(sample "$floor_pid")
    sleep "$MEASURE_SECONDS"
    echo "widget $widget_start $(sample "$widget_pid")"
    echo "floor $floor_start $(sample "$floor_pid")"
    stop_process "$widget_pid"
    stop_process "$floor_pid"
    stop_x_server
}

install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" valgrind
build -DDAYGILD_BUILD_BENCHMARKS=ON >/dev/null

instructions() {
    local out
    out=$(mktemp)
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
        "$1" --frames "$2" >/dev/null 2>&1
    awk '/^totals:/ {print $2}' "$out"
    rm -f "$out"
}

per_frame() {
    local few many
    few=$(instructions "$1" 40)
    many=$(instructions "$1" 240)
    echo $(((many - few) / 200))
}

echo "instructions per frame (callgrind, offscreen, 240 - 40 frames)"
widget_instructions=$(per_frame "$WIDGET")
floor_instructions=$(per_frame "$FLOOR")
awk -v w="$widget_instructions" -v f="$floor_instructions" 'BEGIN {
    printf "  widget %d   floor %d   ratio %.3f (goal <= 1.2)\n", w, f, w / f }'

echo "instructions from start to the first painted frame (callgrind, offscreen)"
echo "  widget $(instructions "$WIDGET" 1)   floor $(instructions "$FLOOR" 1)"

echo "instructions per change of the amount, painted (callgrind, offscreen)"
QT_QPA_PLATFORM=offscreen "$CHANGES" -callgrind 2>/dev/null |
    awk '/^RESULT/ {name = $3} /instruction reads per iteration/ {printf "  %-45s %s\n", name, $1}'

echo "one run of ${MEASURE_SECONDS} s on Xvfb with openbox, both at once, after ${WARM_UP_SECONDS} s"
# In this shell, not in a pipeline's subshell, so that what it starts is ended when the script ends.
samples=$(mktemp)
at_exit rm -f "$samples"
on_display >"$samples"
awk -v s="$MEASURE_SECONDS" '
    { name[NR] = $1; cpu[NR] = ($5 - $2) / 1e9 / s * 100; cs[NR] = ($6 - $3) / s
      rss0[NR] = $4 / 1024; rss1[NR] = $7 / 1024 }
    END {
        for (i = 1; i <= NR; ++i)
            printf "  %-6s CPU %.2f %%   voluntary switches %.1f /s   RSS %.1f -> %.1f MiB\n",
                   name[i], cpu[i], cs[i], rss0[i], rss1[i]
        printf "  widget / floor: CPU %.2f, switches %.2f (goals <= 1), RSS %.2f (goal <= 1.15)\n",
               cpu[1] / cpu[2], cs[1] / cs[2], rss1[1] / rss1[2]
    }' "$samples"
