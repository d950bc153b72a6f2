# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The checksums of a release: SHA256SUMS of every file in its folder, checked once written, and
# signed with minisign, so that a download can be traced to the project's key and not only to a
# list that anyone could have rewritten beside it.

# write_checksums FOLDER NAME [SECRET_KEY]: writes FOLDER/SHA256SUMS of the files in FOLDER (all
# but earlier checksums and signatures) and checks it; with a minisign secret key, signs it into
# FOLDER/SHA256SUMS.minisig, the trusted comment naming the release NAME. A key with a password
# asks for it on the terminal.
write_checksums() {
    local folder=$1 name=$2 key=${3:-}
    rm -f "$folder/SHA256SUMS" "$folder/SHA256SUMS.minisig"
    local sums
    sums=$(cd "$folder" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort |
        xargs -r -d '\n' sha256sum --)
    [ -n "$sums" ] || fail "daygild: $folder holds no files to list in SHA256SUMS"
    printf '%s\n' "$sums" >"$folder/SHA256SUMS"
    (cd "$folder" && sha256sum --quiet -c SHA256SUMS) ||
        fail "daygild: the checksums of $folder do not check"
    [ -n "$key" ] || return 0
    minisign -S -s "$key" -m "$folder/SHA256SUMS" -x "$folder/SHA256SUMS.minisig" \
        -c "signature of the checksums of $name" -t "$name SHA256SUMS" ||
        fail "daygild: minisign could not sign $folder/SHA256SUMS with $key"
}

# verify_checksums FOLDER PUBLIC_KEY: succeeds when SHA256SUMS.minisig is the signature of
# SHA256SUMS by the key and every file matches its checksum, as a user checks a download.
verify_checksums() {
    local folder=$1 public_key=$2
    (cd "$folder" && minisign -V -q -m SHA256SUMS -p "$public_key" && sha256sum --quiet -c SHA256SUMS)
}
