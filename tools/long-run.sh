#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The long-run check: the widget on a real X server (Xvfb with openbox) for MINUTES minutes
# (default 30), with the settings page opened and closed and a field edited every minute through
# xdotool, sampling its memory and CPU every 10 s. Prints a summary; the samples go to
# build/long-run.csv.   Usage: tools/long-run.sh [MINUTES]
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

minutes=${1:-30}
install_missing "${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}"
build daygild >/dev/null

work=$(mktemp -d)
at_exit rm -rf "$work"
start_x_server --openbox
start_process daygild env APPDATA="$work" "$BUILD_DIR/app/daygild"
widget=$!
wait_for_window 120 "$PRODUCT_NAME" "$widget" || fail "long-run: the widget did not show"

click_at() { # x y in window coordinates, clicks
    local position x y
    position=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Position: \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p')
    read -r x y <<<"$position"
    xdotool mousemove $((x + $1)) $((y + $2)) click --repeat "$3" --delay 80 1
}

ticks=$(getconf CLK_TCK)
csv="$BUILD_DIR/long-run.csv"
echo "seconds,rss_kib,cpu_seconds" >"$csv"
start=$(date +%s)
end=$((start + minutes * 60))
next_edit=$((start + 30))
while [ "$(date +%s)" -lt "$end" ]; do
    ! process_ended "$widget" || fail "long-run: the widget ended early"
    now=$(date +%s)
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$widget/status")
    cpu=$(awk -v t="$ticks" '{printf "%.2f", ($14 + $15) / t}' "/proc/$widget/stat")
    echo "$((now - start)),$rss,$cpu" >>"$csv"
    if [ "$now" -ge "$next_edit" ]; then
        click_at 195 113 2          # double-click on the amount: the settings page
        sleep 0.5
        click_at 287 177 1          # the workdays field
        xdotool key End 5 BackSpace Escape
        next_edit=$((now + 60))
    fi
    sleep 10
done

awk -F, 'NR == 2 {t0 = $1; c0 = $3}
         NR > 1 && $1 >= 60 && !m1 {m1 = $2; t1 = $1; c1 = $3}
         NR > 1 {if ($2 > max) max = $2; last = $2; tl = $1; cl = $3}
         END {
           printf "samples: %d over %d s\n", NR - 1, tl - t0
           printf "RSS after the first minute: %d KiB, at the end: %d KiB, highest: %d KiB\n", m1, last, max
           printf "CPU after the first minute: %.2f%% of one core\n", 100 * (cl - c1) / (tl - t1)
         }' "$csv"
