# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The programs a script starts: what each says goes to a log of its own in one folder, LOG_DIR,
# which `fail` shows; each one still running is ended when the script ends. Waits are bounded
# polls with generous limits, since a loaded two-core machine or a cold disk is slow.

LOG_DIR=
# The started processes still to be ended, by process id: the name of their log.
declare -gA RUNNING=()

# open_logs: makes LOG_DIR, once (not in a subshell, which would keep it to itself).
open_logs() {
    if [ -z "$LOG_DIR" ]; then
        LOG_DIR=$(mktemp -d)
        at_exit rm -rf "$LOG_DIR"
    fi
}

# logged NAME COMMAND...: runs the command with its output in the log NAME.
logged() {
    local name=$1
    shift
    open_logs
    "$@" >"$LOG_DIR/$name.log" 2>&1
}

# start_process NAME PROGRAM [ARGUMENTS...]: starts the program in the background with its output
# in the log NAME and, like `PROGRAM &`, leaves its process id in $!. A program, not a shell
# function: a function would run in a subshell of its own, which ending would not end its children.
start_process() {
    local name=$1
    shift
    open_logs
    "$@" >"$LOG_DIR/$name.log" 2>&1 &
    RUNNING[$!]=$name
    at_exit stop_process $!
}

# process_ended PID: the process is gone, or a zombie that only waits to be collected.
process_ended() {
    local state
    ! state=$(ps -o stat= -p "$1") || [[ $state == Z* ]]
}

# stop_process PID: ends a started process that is still running (TERM, KILL after 10 s) and
# collects it; nothing for one already stopped or collected.
stop_process() {
    local pid=$1
    [ -n "${RUNNING[$pid]+running}" ] || return 0
    unset "RUNNING[$pid]"
    kill "$pid" 2>/dev/null || true
    wait_for 10 process_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# reap PID: collects a started process that has ended, and returns its exit status.
reap() {
    unset "RUNNING[$1]"
    wait "$1"
}

# wait_for SECONDS COMMAND...: runs the command, quietly, every 0.2 s until it succeeds; fails
# once SECONDS have passed without.
wait_for() {
    local deadline=$(($(microseconds) + $1 * 1000000))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(microseconds)" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

microseconds() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# show_logs: the end of every log in LOG_DIR that is not empty, each under its path, on stderr.
show_logs() {
    local log
    [ -n "$LOG_DIR" ] || return 0
    for log in "$LOG_DIR"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $log"
        tail -n 60 "$log"
    done >&2
}

# wake_ups_and_cpu PID: "SWITCHES CPU_NS" of a process, summed over its threads: its voluntary
# context switches (the times it went to sleep) and its run time from schedstat, which counts it
# exactly, where the tick counts of /proc/PID/stat are too coarse for programs that run a fraction
# of a millisecond.
wake_ups_and_cpu() {
    local switches=0 cpu=0 task
    for task in /proc/"$1"/task/*; do
        switches=$((switches + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task"/status)))
        cpu=$((cpu + $(cut -d' ' -f1 "$task"/schedstat)))
    done
    echo "$switches $cpu"
}
