#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Makes the release of one commit (HEAD unless another is given): clones it afresh into a scratch
# folder, so that nothing of this checkout but the commit goes in, and builds there the Debian
# packages, the program's and its debug symbols' (tools/package.sh, which also checks them and so
# needs root or sudo), the Windows zip and installer (tools/build-windows.sh) and the source
# tarball (git archive, the upstream tarball of the Debian source package). All of them go with
# a bill of materials (SPDX 2.3 JSON) of the program's package, the zip and the installer and with
# SHA256SUMS into dist/<version>/ of this checkout, the version being CMake's project(VERSION).
# With --sign KEY, minisign signs SHA256SUMS with the secret key in the file KEY, which stays
# outside the repository, into SHA256SUMS.minisig.
#
# With --compare, the packages, the zip, the installer and daygild.exe must also be byte for byte
# those that tools/package.sh and tools/build-windows.sh built before in this checkout (the same
# commit, in another folder, at another time): diffoscope shows what differs, and the release
# fails.
#
# Usage: tools/release.sh [--compare] [--sign KEY] [COMMIT]
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
# shellcheck source=tools/lib/checksums.sh
source "$ROOT/tools/lib/checksums.sh"

compare=false
key=
while [ $# -gt 0 ]; do
    case $1 in
        --compare) compare=true ;;
        --sign)
            [ $# -ge 2 ] || fail "daygild: --sign needs the minisign secret key file"
            key=$(realpath -m "$2")
            shift
            ;;
        *) break ;;
    esac
    shift
done
# Found missing only after a build of many minutes, the key would cost the whole release.
if [ -n "$key" ]; then
    [ -r "$key" ] || fail "daygild: cannot read the secret key $key"
    install_missing minisign
fi
commit=$(git -C "$ROOT" rev-parse --verify "${1:-HEAD}^{commit}")
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
    echo "daygild: this checkout has changes that are not committed; the release is of $commit alone"
fi

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
clone=$scratch/daygild
step "cloning $commit into $clone"
git clone --quiet --no-local "$ROOT" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"

step "building and checking the Debian package"
env -u DAYGILD_PACKAGE_BUILD_DIR -u DAYGILD_BUILD_DIR "$clone/tools/package.sh"
# CMake has checked that debian/changelog's version is project(VERSION) with a Debian revision.
package_version=$(dpkg-parsechangelog -l "$clone/debian/changelog" -S Version)
version=${package_version%-*}
dist=$ROOT/dist/$version
step "building the Windows zip and installer"
# The Windows suites are not part of a release; test-windows.sh builds and runs them.
env -u DAYGILD_WINDOWS_BUILD_DIR DAYGILD_WINDOWS_TESTS=OFF "$clone/tools/build-windows.sh"

step "collecting the release in $dist"
rm -rf "$dist"
mkdir -p "$dist"
architecture=$(dpkg-architecture -q DEB_HOST_ARCH)
debs=("daygild_${package_version}_$architecture.deb" "daygild-dbgsym_${package_version}_$architecture.deb")
for deb in "${debs[@]}"; do
    cp "$clone/build-package/$deb" "$dist/"
done
for artefact in "daygild-$version-win64.zip" "daygild-$version-win64.msi"; do
    cp "$clone/build-windows/$artefact" "$clone/build-windows/$artefact.spdx.json" "$dist/"
done
# The upstream tarball that the package was built from.
cp "$clone/build-package/daygild_$version.orig.tar.gz" "$dist/daygild-$version.tar.gz"
SOURCE_DATE_EPOCH=$(git -C "$clone" log -1 --format=%ct) \
    python3 "$ROOT/tools/bill_of_materials.py" deb "$dist/${debs[0]}" --output "$dist/${debs[0]}.spdx.json"
write_checksums "$dist" "Daygild $version" "$key"

if $compare; then
    step "comparing with the builds of this checkout"
    pairs=()
    for deb in "${debs[@]}"; do
        pairs+=("$ROOT/build-package/$deb" "$dist/$deb")
    done
    pairs+=("$ROOT/build-windows/daygild-$version-win64.zip" "$dist/daygild-$version-win64.zip"
            "$ROOT/build-windows/zip/daygild-$version-win64/daygild.exe"
            "$clone/build-windows/zip/daygild-$version-win64/daygild.exe"
            "$ROOT/build-windows/daygild-$version-win64.msi" "$dist/daygild-$version-win64.msi")
    differ=()
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        if cmp -s "${pairs[i]}" "${pairs[i + 1]}"; then
            echo "daygild: the same bytes: $(basename "${pairs[i]}")"
        else
            differ+=("${pairs[i]}" "${pairs[i + 1]}")
        fi
    done
    if [ ${#differ[@]} -gt 0 ]; then
        install_missing diffoscope-minimal
        for ((i = 0; i < ${#differ[@]}; i += 2)); do
            echo "daygild: $(basename "${differ[i]}") differs between the two builds:" >&2
            diffoscope --no-progress "${differ[i]}" "${differ[i + 1]}" | head -n 200 >&2 || true
        done
        echo "daygild: the release is not reproducible" >&2
        exit 1
    fi
fi

step "release $version of $commit:"
ls -l "$dist"
cat "$dist/SHA256SUMS"
