# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# One list of what to undo when the script ends, and one EXIT trap that undoes it, the last added
# first: each helper that starts a process or makes a folder adds its own undoing, so a script
# never chains cleanups by hand. A signal ends the script through the same trap, so that nothing
# it started outlives it: bash runs it when TERM or HUP ends the script, and INT is made to end it
# (sent to the script alone, bash would only end the command the script was waiting for).

CLEANUPS=()

# at_exit COMMAND [ARGUMENTS...]: runs the command when the script ends; a failure is passed over.
at_exit() {
    CLEANUPS+=("$(printf '%q ' "$@")")
}

# Each in a subshell of its own, so that one that exits (as apt_get may) skips none of the others.
# Only the script's own process undoes: a copy of it forked to start a program, ended by a signal
# before the program runs, would otherwise run the list a second time (seen once in some hundred
# starts on a loaded machine).
run_cleanups() {
    [ "$BASHPID" = "$$" ] || return 0
    local i
    for ((i = ${#CLEANUPS[@]} - 1; i >= 0; i--)); do
        (eval "${CLEANUPS[i]}") || true
    done
    CLEANUPS=()
}
trap run_cleanups EXIT
trap 'exit 130' INT
