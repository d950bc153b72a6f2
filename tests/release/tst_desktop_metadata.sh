#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# What the build makes for the desktop and the package, as the package carries it: the
# software-centre entry passes appstreamcli and names the license, the project's page, its bug
# tracker and every release of CHANGELOG.md with its date; the launcher passes
# desktop-file-validate; the manual page formats without a warning.
#   Usage: tst_desktop_metadata.sh SOURCE_FOLDER BUILD_FOLDER
# Exits 0 when every check passes, 1 when one fails, 77 (skipped) when a checker is missing.
set -euo pipefail
source_dir=$1 build_dir=$2
for tool in appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
failures=0
check_failed() {
    echo "FAIL!  : $*"
    failures=$((failures + 1))
}

metainfo=$build_dir/packaging/io.github.daygild.Daygild.metainfo.xml
appstreamcli validate --no-net "$metainfo" || check_failed "appstreamcli rejects $metainfo"
for needed in '<project_license>MIT</project_license>' \
    '<url type="homepage">https://' '<url type="bugtracker">https://'; do
    grep -q -F "$needed" "$metainfo" || check_failed "the software-centre entry lacks $needed"
done
expected=$(sed -n 's/^## \([^ ]*\) - \([0-9-]*\)$/<release version="\1" date="\2"\/>/p' \
    "$source_dir/CHANGELOG.md")
releases=$(grep -o '<release [^>]*>' "$metainfo")
if [ -z "$expected" ] || [ "$releases" != "$expected" ]; then
    check_failed "the releases are not CHANGELOG.md's entries: $releases, expected $expected"
fi

desktop-file-validate "$source_dir/packaging/io.github.daygild.Daygild.desktop" ||
    check_failed "desktop-file-validate rejects the launcher"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$build_dir/packaging/daygild.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || check_failed "the manual page has warnings: $warnings"

if [ "$failures" -gt 0 ]; then
    echo "tst_desktop_metadata: $failures check(s) failed"
    exit 1
fi
echo "tst_desktop_metadata: every check passed"
