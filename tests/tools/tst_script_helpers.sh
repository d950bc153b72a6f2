#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The helpers of tools/lib as the scripts use them. Each case writes a small script that sources
# tools/lib/setup.sh, runs it, and looks at what it did and what it left behind: the cleanup list
# however the script ends, the programs it started, bounded waits, what a failure shows, X servers
# started side by side, and finding windows on them.
#   Usage: tst_script_helpers.sh SOURCE_FOLDER
# Exits 0 when every case passes, 1 when one fails, 77 (skipped) when a tool it drives is missing.
# Its own clean-up does not use the helpers it tests.
set -euo pipefail

ROOT=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool xprop xmessage; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

WORK=$(mktemp -d)
children=()
cleanup() {
    local pid
    for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

failures=0
case_failed() {
    echo "FAIL!  : $current_case: $*"
    failures=$((failures + 1))
}

milliseconds() {
    echo $((${EPOCHREALTIME//[!0-9]/} / 1000))
}

# script NAME [LINE]: writes $WORK/NAME.sh, which sources the helpers and runs what stdin holds,
# then LINE.
script() {
    {
        printf 'source %q\nWORK=%q\n' "$ROOT/tools/lib/setup.sh" "$WORK"
        cat
        printf '%s\n' "${2:-}"
    } >"$WORK/$1.sh"
}

# run_script NAME: runs it, its output in $WORK/NAME.out; sets status.
run_script() {
    status=0
    bash "$WORK/$1.sh" >"$WORK/$1.out" 2>&1 || status=$?
}

# Polls for up to $1 seconds until the command succeeds.
poll() {
    local deadline=$(($(milliseconds) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(milliseconds)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

gone() {
    ! kill -0 "$1" 2>/dev/null
}

# A child of this script that has ended and waits to be collected counts as ended.
ended() {
    local state
    ! state=$(ps -o stat= -p "$1") || [[ $state == Z* ]]
}

said() {
    echo "--- what $1.sh said:"
    cat "$WORK/$1.out"
}

# However the script ends, its cleanups run once each, the last added first, one that fails or
# exits skipping none; the program it started is ended and its logs are removed; the status is
# the script's own. The signals come from outside while it waits, as from a terminal or CI.
cleanups_run_however_the_script_ends() {
    local endings=(
        "the end of the script|:|0"
        "exit with a status|exit 3|3"
        "a command that fails|false|1"
        "fail|fail 'gave up'|1"
        "TERM|wait_for_a_signal|143"
        "INT|wait_for_a_signal|130"
        "HUP|wait_for_a_signal|129"
    )
    local ending name last_line expected_status pid sleeper log_dir
    for ending in "${endings[@]}"; do
        IFS='|' read -r name last_line expected_status <<<"$ending"
        current_case="cleanups_run_however_the_script_ends($name)"
        rm -f "$WORK/order" "$WORK/ready"
        script ending "$last_line" <<'SCRIPT'
note() { echo "$1" >>"$WORK/order"; }
wait_for_a_signal() { touch "$WORK/ready"; wait_for 600 false; }
at_exit note first
start_process sleeper sleep 300
echo "$! $LOG_DIR" >"$WORK/started"
at_exit false
at_exit exit 9
at_exit note second
SCRIPT
        if [ "$last_line" != wait_for_a_signal ]; then
            run_script ending
        else
            # A background job of a script ignores INT unless told otherwise.
            env --default-signal=INT bash "$WORK/ending.sh" >"$WORK/ending.out" 2>&1 &
            pid=$!
            children+=("$pid")
            poll 120 test -e "$WORK/ready" || case_failed "the script did not get going"
            kill -s "$name" "$pid"
            poll 60 ended "$pid" || {
                case_failed "$name did not end the script within 60 s"
                kill -KILL "$pid"
            }
            status=0
            wait "$pid" || status=$?
        fi
        read -r sleeper log_dir <"$WORK/started"
        [ "$status" -eq "$expected_status" ] ||
            case_failed "status $status, not $expected_status; $(said ending)"
        [ "$(cat "$WORK/order" 2>/dev/null)" = $'second\nfirst' ] ||
            case_failed "the cleanups ran as: $(tr '\n' ' ' <"$WORK/order" 2>/dev/null)"
        poll 30 gone "$sleeper" || {
            case_failed "the program it started is still running"
            kill "$sleeper"
        }
        [ ! -e "$log_dir" ] || case_failed "its logs are left in $log_dir"
    done
}

# A program that ignores TERM is killed, once it has had 10 s to end.
a_program_that_ignores_term_is_killed() {
    current_case=a_program_that_ignores_term_is_killed
    script stubborn <<'SCRIPT'
start_process stubborn sh -c "trap \"\" TERM; exec sleep 300"
pid=$!
wait_for 60 eval "[ \"\$(ps -o comm= -p $pid)\" = sleep ]" || fail "it did not start"
started=${EPOCHREALTIME//[!0-9]/}
stop_process "$pid"
echo "$pid $(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))"
SCRIPT
    run_script stubborn
    local pid took
    read -r pid took <"$WORK/stubborn.out" || true
    [ "$status" -eq 0 ] || case_failed "status $status; $(said stubborn)"
    gone "$pid" || case_failed "it still runs"
    if [ "${took:-0}" -lt 10000 ] || [ "$took" -ge 60000 ]; then
        case_failed "stopping it took ${took:-?} ms, not 10 s and a little"
    fi
}

# A wait gives up at its limit and not before; it ends as soon as what it waits for is there.
waits_are_bounded() {
    current_case=waits_are_bounded
    script waits <<'SCRIPT'
started=${EPOCHREALTIME//[!0-9]/}
wait_for 2 false && fail "a wait for what never comes succeeded"
echo "gave up after $(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))"
(sleep 1 && touch "$WORK/there") &
started=${EPOCHREALTIME//[!0-9]/}
wait_for 120 test -e "$WORK/there" || fail "a wait for a file missed it"
echo "found after $(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))"
SCRIPT
    run_script waits
    [ "$status" -eq 0 ] || case_failed "status $status; $(said waits)"
    local gave_up found
    gave_up=$(sed -n 's/^gave up after //p' "$WORK/waits.out")
    found=$(sed -n 's/^found after //p' "$WORK/waits.out")
    if [ "${gave_up:-0}" -lt 2000 ] || [ "$gave_up" -ge 30000 ]; then
        case_failed "a 2 s wait gave up after ${gave_up:-?} ms"
    fi
    if [ "${found:-0}" -lt 900 ] || [ "$found" -ge 60000 ]; then
        case_failed "a file made after 1 s was found after ${found:-?} ms"
    fi
}

# The status of an ended program is the script's to read; a failure shows what the programs it
# ran said, in the background and in the foreground.
a_failure_shows_what_the_programs_said() {
    current_case=a_failure_shows_what_the_programs_said
    script said <<'SCRIPT'
start_process ends sh -c "echo said by the program in the background; exit 7"
pid=$!
wait_for 60 process_ended "$pid" || fail "it did not end"
status=0
reap "$pid" || status=$?
[ "$status" -eq 7 ] || fail "its status read as $status"
stop_process "$pid"
logged foreground sh -c "echo said in the foreground"
fail "gave up here"
SCRIPT
    run_script said
    [ "$status" -eq 1 ] || case_failed "status $status; $(said said)"
    local text
    for text in "gave up here" "said by the program in the background" "said in the foreground"; do
        grep -q -F "$text" "$WORK/said.out" || case_failed "'$text' is not shown; $(said said)"
    done
}

# Scripts that start X at the same moment each get a server of their own, with openbox managing
# it; the window manager can be ended alone; the servers end with the scripts.
x_servers_started_together_are_their_own() {
    current_case=x_servers_started_together_are_their_own
    script x_server <<'SCRIPT'
start_x_server --openbox
window_manager_running || fail "openbox does not manage the screen"
echo "${DISPLAY#:} $X_SERVER_PID $WINDOW_MANAGER_PID" >"$WORK/x-$1"
wait_for 600 test -e "$WORK/go"
window_manager=$WINDOW_MANAGER_PID
stop_window_manager
process_ended "$window_manager" || fail "openbox still runs"
xprop -root >/dev/null || fail "the X server ended with its window manager"
SCRIPT
    local i pids=() pid displays=() display x_pids
    rm -f "$WORK/go"
    for i in 1 2 3; do
        bash "$WORK/x_server.sh" "$i" >"$WORK/x_server-$i.out" 2>&1 &
        pids+=($!)
        children+=($!)
    done
    for i in 1 2 3; do
        if ! poll 300 test -s "$WORK/x-$i"; then
            case_failed "script $i did not start X; $(cat "$WORK/x_server-$i.out")"
            touch "$WORK/go"
            return
        fi
    done
    touch "$WORK/go"
    for i in 1 2 3; do
        wait "${pids[i - 1]}" || case_failed "script $i ended with $?; $(cat "$WORK/x_server-$i.out")"
        read -r display x_pids <"$WORK/x-$i"
        displays+=("$display")
        for pid in $x_pids; do
            poll 30 gone "$pid" || case_failed "process $pid of script $i's X server still runs"
        done
        poll 30 test ! -e "/tmp/.X11-unix/X$display" || case_failed "display :$display is left"
    done
    [ "$(printf '%s\n' "${displays[@]}" | sort -u | wc -l)" -eq 3 ] ||
        case_failed "three scripts got the displays ${displays[*]}"
}

# A window is found by its whole name, its class or its process, only while it is visible; a wait
# for the window of a program that ends gives up at once.
windows_are_found_by_name_while_visible() {
    current_case=windows_are_found_by_name_while_visible
    script windows <<'SCRIPT'
start_x_server --openbox
start_process shown xmessage -title "Helper Check" shown
shown_pid=$!
wait_for_window 120 "Helper Check" "$shown_pid" || fail "the shown window was not found"
[[ $WINDOW =~ ^[0-9]+$ ]] || fail "WINDOW is $WINDOW"
shown=$WINDOW
find_window "Helper" && fail "a part of its name found it"
find_window --class Xmessage && [ "$WINDOW" = "$shown" ] || fail "its class did not find it"
find_window --class Xmess && fail "a part of its class found it"
# xmessage does not name its process, as Qt does: it is named for it.
xprop -id "$shown" -f _NET_WM_PID 32c -set _NET_WM_PID "$shown_pid"
find_window --pid "$shown_pid" && [ "$WINDOW" = "$shown" ] || fail "its process did not find it"
start_process iconic xmessage -iconic -title "Iconic Check" iconic
wait_for 120 xdotool search --name "^Iconic Check\$" || fail "the iconic window never came"
find_window "Iconic Check" && fail "the iconic window was found as visible"
start_process ends sh -c "exit 0"
started=${EPOCHREALTIME//[!0-9]/}
wait_for_window 120 "Never Shown" $! && fail "a window of a program that ended was found"
echo "gave up after $(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))"
SCRIPT
    run_script windows
    [ "$status" -eq 0 ] || case_failed "status $status; $(said windows)"
    local gave_up
    gave_up=$(sed -n 's/^gave up after //p' "$WORK/windows.out")
    [ "${gave_up:-99999}" -lt 30000 ] ||
        case_failed "the wait for an ended program's window took ${gave_up:-?} ms"
}

cases=(cleanups_run_however_the_script_ends a_program_that_ignores_term_is_killed waits_are_bounded
       a_failure_shows_what_the_programs_said x_servers_started_together_are_their_own
       windows_are_found_by_name_while_visible)
for test_case in "${cases[@]}"; do
    before=$failures
    started=$(milliseconds)
    "$test_case"
    [ "$failures" -eq "$before" ] && result=PASS || result=FAIL
    echo "$result   : $test_case ($(($(milliseconds) - started)) ms)"
done
echo "Totals: ${#cases[@]} cases, $failures failures"
[ "$failures" -eq 0 ]
