#!/usr/bin/env bash
# Runs a Windows program under Wine in the given Wine prefix; CTest runs every cross-built suite
# through it. Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]. Exits with the program's status.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No network here: never offer to download Wine's Mono or Gecko.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
