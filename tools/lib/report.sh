# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# What a script says as it goes: the step it begins, and why it gives up.

# step WHAT...: says which step begins, and at which second of the script.
step() {
    printf '\ndaygild: %s (%d s)\n' "$*" "$SECONDS"
}

# fail MESSAGE...: says why the script gives up and what the programs it started said, and ends
# it with status 1 (from a subshell, only the subshell).
fail() {
    echo "$*" >&2
    show_logs
    exit 1
}
