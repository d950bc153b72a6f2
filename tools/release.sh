#!/usr/bin/env bash
# Makes the release of one commit (HEAD unless another is given): clones it afresh into a scratch
# folder, so that nothing of this checkout but the commit goes in, and builds there the Debian
# packages, the program's and its debug symbols' (tools/package.sh, which also checks them and so
# needs root or sudo), the Windows zip and installer (tools/build-windows.sh) and the source
# tarball (git archive, the upstream tarball of the Debian source package). All of them go with
# SHA256SUMS into dist/<version>/ of this checkout, the version being CMake's project(VERSION).
#
# With --compare, the packages, the zip, the installer and daygild.exe must also be byte for byte
# those that tools/package.sh and tools/build-windows.sh built before in this checkout (the same
# commit, in another folder, at another time): diffoscope shows what differs, and the release
# fails.
#
# Usage: tools/release.sh [--compare] [COMMIT]
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

compare=false
if [ "${1:-}" = --compare ]; then
    compare=true
    shift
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
cp "$clone/build-windows/daygild-$version-win64.zip" "$clone/build-windows/daygild-$version-win64.msi" \
    "$dist/"
# The upstream tarball that the package was built from.
cp "$clone/build-package/daygild_$version.orig.tar.gz" "$dist/daygild-$version.tar.gz"
(cd "$dist" && sha256sum -- *.deb *.zip *.msi *.tar.gz >SHA256SUMS && sha256sum -c SHA256SUMS)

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
