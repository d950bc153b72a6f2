#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The long save checks, beyond what CI runs: the save helper killed with SIGKILL KILLS times
# (default 1000) in the middle of saving, and FAULT_RUNS saves (default 2000) whose POSIX calls
# fail at random through libfiu, after the fault at every call position. Prints each test's
# summary lines; non-zero on any failure. The log goes to build/robustness.log.
#   Usage: tools/robustness.sh [KILLS] [FAULT_RUNS]   (DAYGILD_FAULT_SEED repeats a random run)
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

kills=${1:-1000}
fault_runs=${2:-2000}
install_missing "${BUILD_PACKAGES[@]}" libfiu-dev
build -DDAYGILD_BUILD_TESTS=ON tst_crash_safe_save save_helper tst_save_faults fault_save_helper \
    >/dev/null

log=$BUILD_DIR/robustness.log
: >"$log"
run() { # name, then the test and its arguments; the whole output goes to the log
    local name=$1 started=$SECONDS status=0
    shift
    echo "robustness: $name"
    "$@" >>"$log" 2>&1 || status=$?
    echo "robustness: $name took $((SECONDS - started)) s"
    return $status
}

status=0
DAYGILD_SAVE_KILLS=$kills run killed_while_saving \
    "$BUILD_DIR/tests/settings/tst_crash_safe_save" killed_while_saving || status=1
DAYGILD_FAULT_RUNS=$fault_runs run save_faults "$BUILD_DIR/tests/settings/tst_save_faults" ||
    status=1
grep -E '^(QINFO|FAIL!|Totals)' "$log" | sed 's/^QINFO  : //'
awk '/kills left the small file/ { small += $(NF - 12); large += $(NF - 6); strays += $NF }
     END { printf "robustness: %d kills in all: %d left the small file, %d the large one, " \
                  "%d stray files\n", small + large, small, large, strays }' "$log"
[ $status -eq 0 ] && echo "robustness: all passed" || echo "robustness: FAILED, see $log" >&2
exit $status
