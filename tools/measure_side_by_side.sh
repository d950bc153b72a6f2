#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The widget shown beside the programs that bound what it could cost, on a private Xvfb with
# openbox, every Qt program without MIT-SHM (QT_XCB_NO_MITSHM=1, as the widget sets for itself):
#   widget     bench/display/bench_widget_frames: the real window at a fixed moment mid-shift
#   plain      bench/display/bench_floor_frames --interface: a plain Qt Widgets program painting
#              the same texts in the same faces (the Chinese one unhinted) and the same six stars,
#              frames every 80 ms, a refresh every 250 ms
#   least      bench/display/bench_least_repaint: one 15-px box every 80 ms, a 250-ms timer
#   bare-16    bench/x11/bench_bare_xcb: libxcb alone, 16 wake-ups a second, six images of about
#              8 KB in all and one flush each
#   bare-12.5  the same at 12.5 a second
# In ROUNDS rounds (5), each on a server of its own and with the programs started in another
# order, all run at once, side by side, for MEASURE_SECONDS (20) after a warm-up of 5 s: wake-ups
# per second (voluntary context switches) and CPU in ms per second (run time from schedstat),
# summed over each program's threads, and RSS at the end. Then, START_RUNS (11) alternating runs
# from exec to the first picture, and RSS two seconds after the start, of the real program
# (app/daygild), plain and least (bench/startup/bench_first_window; the bare client sets no
# _NET_WM_PID, by which it finds a window). Prints the medians and the ratios to the goals.
# Usage: tools/measure_side_by_side.sh   (installs what is missing and builds under build/ first)
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

ROUNDS=${ROUNDS:-5}
MEASURE_SECONDS=${MEASURE_SECONDS:-20}
START_RUNS=${START_RUNS:-11}

install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" wmctrl libxcb1-dev libxcb-damage0-dev \
    pkg-config
build -DDAYGILD_BUILD_BENCHMARKS=ON daygild bench_widget_frames bench_floor_frames \
    bench_least_repaint bench_bare_xcb bench_first_window >/dev/null

folders=$(mktemp -d)
at_exit rm -rf "$folders"
results=$(mktemp)
at_exit rm -f "$results"

names=(widget plain least bare-16 bare-12.5)
commands=(
    "env QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 APPDATA=$folders/widget $BUILD_DIR/bench/display/bench_widget_frames"
    "env QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 $BUILD_DIR/bench/display/bench_floor_frames --interface"
    "env QT_XCB_NO_MITSHM=1 $BUILD_DIR/bench/display/bench_least_repaint"
    "$BUILD_DIR/bench/x11/bench_bare_xcb --rate 16"
    "$BUILD_DIR/bench/x11/bench_bare_xcb --rate 12.5"
)

rss_mib() {
    awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status
}

two_bare_windows() {
    [ "$(xdotool search --onlyvisible --name '^bench_bare_xcb$' | wc -l)" -eq 2 ]
}

# ROUND: all programs at once, started from the ROUND-th on; one line per program.
measure_round() {
    local round=$1 k i pids=() before=() windows=()
    start_x_server --openbox
    for ((k = 0; k < ${#names[@]}; ++k)); do
        i=$(((k + round) % ${#names[@]}))
        # shellcheck disable=SC2086  # each command is words, none with blanks
        start_process "${names[i]}" ${commands[i]}
        pids[i]=$!
    done
    # The Qt programs' windows by their process, the bare clients' by their name.
    for i in "${!names[@]}"; do
        [[ ${names[i]} == bare-* ]] && continue
        wait_for 60 find_window --pid "${pids[i]}" ||
            fail "measure_side_by_side: ${names[i]} shows no window"
        windows+=("$WINDOW")
    done
    wait_for 60 two_bare_windows || fail "measure_side_by_side: the bare clients show no window"
    mapfile -t -O "${#windows[@]}" windows < <(xdotool search --onlyvisible --name '^bench_bare_xcb$')
    # Side by side, none over another: a covered window would sleep.
    for i in "${!windows[@]}"; do
        wmctrl -i -r "${windows[i]}" -b remove,above
        xdotool windowmove "${windows[i]}" $((20 + 380 * (i % 4))) $((100 + 320 * (i / 4)))
    done
    sleep 5
    for i in "${!names[@]}"; do before[i]=$(wake_ups_and_cpu "${pids[i]}"); done
    sleep "$MEASURE_SECONDS"
    for i in "${!names[@]}"; do
        read -r s0 c0 <<<"${before[i]}"
        read -r s1 c1 <<<"$(wake_ups_and_cpu "${pids[i]}")"
        awk -v name="${names[i]}" -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v t="$MEASURE_SECONDS" \
            -v rss="$(rss_mib "${pids[i]}")" \
            'BEGIN { printf "%s %.2f %.3f %s\n", name, s / t, c / t / 1e6, rss }'
    done
    for i in "${!names[@]}"; do stop_process "${pids[i]}"; done
    stop_x_server
}

for ((round = 0; round < ROUNDS; ++round)); do
    measure_round "$round" >>"$results"
done

start_x_server
"$BUILD_DIR/bench/startup/bench_first_window" "$START_RUNS" \
    -- env APPDATA="$folders/start" "$BUILD_DIR/app/daygild" \
    -- env QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 "$BUILD_DIR/bench/display/bench_floor_frames" --interface \
    -- env QT_XCB_NO_MITSHM=1 "$BUILD_DIR/bench/display/bench_least_repaint" \
    2>"$folders/starts.log" >"$folders/runs" || {
    cat "$folders/starts.log" >&2
    fail "measure_side_by_side: bench_first_window failed"
}
awk '/^[ABC] median/ { sub(/^.*first picture /, ""); print $1, $8 }' "$folders/runs" \
    >"$folders/starts"
stop_x_server

echo "shown, side by side on Xvfb with openbox: medians of $ROUNDS rounds of $MEASURE_SECONDS s;"
echo "first window: medians of $START_RUNS alternating runs (the real program, app/daygild)"
awk -v order="${names[*]}" '
    FNR == NR { wake[$1] = wake[$1] " " $2; cpu[$1] = cpu[$1] " " $3; rss[$1] = rss[$1] " " $4; next }
    { first[FNR] = $1; start_rss[FNR] = $2 / 1024 }
    function median(list,    values, n, i, j, t) {
        n = split(list, values, " ")
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j)
            if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
        return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    }
    END {
        n = split(order, who, " ")
        printf "  %-10s %12s %10s %9s %13s %15s\n", "program", "wake-ups/s", "CPU ms/s", "RSS MiB",
               "first window", "RSS at 2 s MiB"
        for (k = 1; k <= n; ++k) {
            w[who[k]] = median(wake[who[k]]); c[who[k]] = median(cpu[who[k]])
            r[who[k]] = median(rss[who[k]])
            if (k <= 3) { f[who[k]] = first[k]; s[who[k]] = start_rss[k] }
            printf "  %-10s %12.2f %10.3f %9.1f", who[k], w[who[k]], c[who[k]], r[who[k]]
            if (k <= 3) printf " %10.1f ms %15.1f\n", f[who[k]], s[who[k]]
            else printf " %13s %15s\n", "-", "-"
        }
        printf "CPU ms/s of each round, in the order run (the spread of this machine)\n"
        for (k = 1; k <= n; ++k) printf "  %-10s %s\n", who[k], cpu[who[k]]
        printf "goals\n"
        printf "  CPU shown, widget / plain:   %.2f (goal <= 0.5)\n", c["widget"] / c["plain"]
        printf "  CPU shown, widget / bare-16: %.2f (goal <= 2)\n", c["widget"] / c["bare-16"]
        printf "  first window, widget / plain: %.2f (goal <= 1.0)\n", f["widget"] / f["plain"]
        printf "  RSS at 2 s, widget / plain:   %.2f (goal <= 1.0)\n", s["widget"] / s["plain"]
        printf "  RSS shown, widget / plain:    %.2f (goal <= 1.0)\n", r["widget"] / r["plain"]
    }' "$results" "$folders/starts"
