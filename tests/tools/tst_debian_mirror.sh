#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# debian_mirror (tools/lib/packages.sh), which gives the clean chroot this machine's Debian mirror:
# apt folders as machines have them, one-line and deb822, with the sources that must not be taken
# (a deb-src entry, another suite, another vendor's repository) ahead of the right one.
#   Usage: tst_debian_mirror.sh SOURCE_FOLDER
set -euo pipefail

ROOT=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=tools/lib/setup.sh
source "$ROOT/tools/lib/setup.sh"

failures=0
# apt_folder NAME FILE TEXT [FILE TEXT ...]: an apt folder of its own with the files given.
apt_folder() {
    local folder=$WORK/$1
    shift
    mkdir -p "$folder/sources.list.d"
    while [ $# -gt 0 ]; do
        printf '%s\n' "$2" >"$folder/$1"
        shift 2
    done
}
# expect NAME SUITE MIRROR: debian_mirror finds MIRROR for SUITE in the folder NAME.
expect() {
    local found
    found=$(debian_mirror "$2" "$WORK/$1")
    if [ "$found" = "$3" ]; then
        echo "PASS   : $1"
    else
        echo "FAIL!  : $1: found $found, expected $3"
        failures=$((failures + 1))
    fi
}

apt_folder deb822-source-first sources.list.d/debian.sources "Types: deb-src
URIs: http://source.example/debian
Suites: bookworm
Components: main

Types: deb
# a comment inside the stanza
URIs: http://mirror.example/debian http://second.example/debian
Suites: bookworm bookworm-updates
Components: main"
expect deb822-source-first bookworm http://mirror.example/debian

apt_folder deb822-other-suite-first sources.list.d/debian.sources "Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb deb-src
URIs: http://mirror.example/debian
Suites: bookworm
Components: main"
expect deb822-other-suite-first bookworm http://mirror.example/debian

apt_folder one-line-with-options sources.list "deb-src http://source.example/debian bookworm main
deb http://security.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main"
expect one-line-with-options bookworm http://mirror.example/debian

apt_folder one-line-before-deb822 sources.list.d/local.list "deb http://list.example/debian bookworm main" \
    sources.list.d/debian.sources "Types: deb
URIs: http://deb822.example/debian
Suites: bookworm"
expect one-line-before-deb822 bookworm http://list.example/debian

apt_folder other-vendor-only sources.list.d/nodesource.sources "Types: deb
URIs: https://deb.nodesource.com/node_20.x
Suites: nodistro
Components: main"
expect other-vendor-only bookworm http://deb.debian.org/debian

apt_folder empty
expect empty bookworm http://deb.debian.org/debian

[ "$failures" -eq 0 ]
