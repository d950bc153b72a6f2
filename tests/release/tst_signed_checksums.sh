#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# The signed checksums of a release, made as tools/release.sh --sign makes them, on a few small
# files and a key made for the test alone: a user's check passes on the release as written, and
# fails once one byte of a file, of the list or of its signature has changed, or with another
# key.
#   Usage: tst_signed_checksums.sh SOURCE_FOLDER
# Exits 0 when every case passes, 1 when one fails, 77 (skipped) without minisign.
# shellcheck source=tools/lib/setup.sh
source "$1/tools/lib/setup.sh"
# shellcheck source=tools/lib/checksums.sh
source "$ROOT/tools/lib/checksums.sh"
command -v minisign >/dev/null || { echo "SKIP: minisign is missing"; exit 77; }

work=$(mktemp -d)
at_exit rm -rf "$work"
failures=0
case_failed() {
    echo "FAIL!  : $*"
    failures=$((failures + 1))
}

# Keys without a password, as CI can use them; the project's own stays outside the repository.
for name in project other; do
    minisign -G -W -p "$work/$name.pub" -s "$work/$name.key" >/dev/null
done

# release: a folder as release.sh leaves it, signed with the project's key.
release=$work/release
make_release() {
    rm -rf "$release"
    mkdir -p "$release"
    printf 'daygild package\n' >"$release/daygild_0.1.0_amd64.deb"
    head -c 146 /dev/urandom >"$release/daygild-0.1.0-win64.zip"
    printf '{"spdxVersion": "SPDX-2.3"}\n' >"$release/daygild-0.1.0-win64.zip.spdx.json"
    write_checksums "$release" "Daygild 0.1.0" "$work/project.key" >"$work/sign.log" 2>&1 ||
        case_failed "signing failed: $(cat "$work/sign.log")"
}

make_release
[ -f "$release/SHA256SUMS.minisig" ] || case_failed "no SHA256SUMS.minisig"
[ "$(wc -l <"$release/SHA256SUMS")" -eq 3 ] ||
    case_failed "SHA256SUMS does not list the three files: $(cat "$release/SHA256SUMS")"
grep -q -F 'trusted comment: Daygild 0.1.0 SHA256SUMS' "$release/SHA256SUMS.minisig" ||
    case_failed "the signature does not name the release: $(cat "$release/SHA256SUMS.minisig")"
verify_checksums "$release" "$work/project.pub" >"$work/verify.log" 2>&1 ||
    case_failed "the release as written does not verify: $(cat "$work/verify.log")"
# As the README tells a user to check.
(cd "$release" && minisign -Vm SHA256SUMS -p "$work/project.pub" >/dev/null) ||
    case_failed "minisign -Vm SHA256SUMS does not verify the release"

# Each changed byte, in the middle of a file, must fail the check.
for changed in SHA256SUMS SHA256SUMS.minisig daygild-0.1.0-win64.zip; do
    make_release
    file=$release/$changed
    middle=$(($(stat -c %s "$file") / 2))
    byte=$(od -An -tu1 -j "$middle" -N1 "$file" | tr -d ' ')
    printf '%b' "\\0$(printf '%03o' $(((byte + 1) % 256)))" |
        dd of="$file" bs=1 seek="$middle" conv=notrunc status=none
    if verify_checksums "$release" "$work/project.pub" >"$work/verify.log" 2>&1; then
        case_failed "a changed byte at $middle of $changed still verifies"
    fi
done
make_release
if verify_checksums "$release" "$work/other.pub" >"$work/verify.log" 2>&1; then
    case_failed "the release verifies with a key that did not sign it"
fi

# Without a key: checksums alone, and no stale signature left beside them.
make_release
write_checksums "$release" "Daygild 0.1.0" >/dev/null
[ ! -e "$release/SHA256SUMS.minisig" ] || case_failed "a signature is left beside unsigned checksums"

if [ "$failures" -gt 0 ]; then
    echo "tst_signed_checksums: $failures case(s) failed"
    exit 1
fi
echo "tst_signed_checksums: every case passed"
