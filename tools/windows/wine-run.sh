#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Runs a Windows program under Wine in the given Wine prefix; CTest runs every cross-built suite
# through it. Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]. Exits with the program's status.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No network here: never offer to download Wine's Mono or Gecko.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Qt on Windows sends test results and messages to the debugger unless it sees a console; here
# they belong in the output that CTest and the checks read.
export QT_FORCE_STDERR_LOGGING=1
# Wine keeps the host's QT_ variables from Windows programs; WINEQT_NAME reaches them as QT_NAME.
for name in $(compgen -e | grep '^QT_'); do
    export "WINE$name=${!name}"
done
exec wine "$@"
