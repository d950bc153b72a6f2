#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the Debian packages of HEAD as a distribution's build machine does: from the source
# package, in a clean Debian 12 chroot (pbuilder) where only what debian/control's Build-Depends
# names is installed, from Debian's archive, and where the build itself has no network. Then runs
# their autopkgtest in that chroot (tools/pbuilder-hooks/), and piuparts on a fresh copy of it:
# they install, remove and purge leaving nothing behind. The chroot's base is made by debootstrap
# from this machine's own Debian mirror and kept, one per week, with the packages it downloads,
# in ${DAYGILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/daygild}/pbuilder/.
# The results go to build-chroot/. Needs root (or sudo).
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

BUILD_DIR=${DAYGILD_CHROOT_BUILD_DIR:-$ROOT/build-chroot}
CACHE=${DAYGILD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/daygild}/pbuilder
DISTRIBUTION=bookworm

install_missing pbuilder debootstrap piuparts dpkg-dev
mkdir -p "$CACHE/aptcache"
mirror=$(debian_mirror $DISTRIBUTION)
base=$CACHE/$DISTRIBUTION-$(date -u +%G-w%V).tgz
# One base is made at a time; a build that waited for it finds it made.
exec {base_lock}>"$CACHE/base.lock"
flock "$base_lock"
if [ ! -f "$base" ]; then
    step "making the chroot's base $base from $mirror"
    rm -f "$base.new"
    as_root pbuilder --create --basetgz "$base.new" --distribution $DISTRIBUTION \
        --mirror "$mirror" --components main --debootstrapopts --variant=buildd \
        --aptcache "$CACHE/aptcache"
    as_root mv "$base.new" "$base"
    # Last week's base is stale.
    as_root find "$CACHE" -maxdepth 1 -name "$DISTRIBUTION-*.tgz" ! -name "$(basename "$base")" \
        -delete
fi
flock -u "$base_lock"

step "making the source package"
rm -rf "$BUILD_DIR"
tree=$(make_source_tree "$BUILD_DIR/source")
(cd "$tree" && dpkg-source -b . >/dev/null)
dsc=$(echo "$BUILD_DIR"/source/daygild_*.dsc)
echo "daygild: $dsc"

step "building it in a clean $DISTRIBUTION chroot, and running its autopkgtest there"
mkdir -p "$BUILD_DIR/result"
as_root env DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    pbuilder --build --basetgz "$base" --aptcache "$CACHE/aptcache" --use-network no \
    --hookdir "$ROOT/tools/pbuilder-hooks" \
    --buildresult "$BUILD_DIR/result" "$dsc" >"$BUILD_DIR/build.log" 2>&1 || {
    tail -n 100 "$BUILD_DIR/build.log" >&2
    fail "daygild: the build in the chroot failed; its whole log is $BUILD_DIR/build.log"
}
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
architecture=$(dpkg-architecture -q DEB_HOST_ARCH)
for package in daygild daygild-dbgsym; do
    deb=$BUILD_DIR/result/${package}_${version}_$architecture.deb
    [ -f "$deb" ] || fail "daygild: the chroot build made no $(basename "$deb")"
done
summary=$(grep -E '^smoke +[A-Z]+' "$BUILD_DIR/build.log" | tail -n 1)
[[ $summary == *PASS* ]] || fail "daygild: the autopkgtest did not pass in the chroot: ${summary:-no result}"
echo "daygild: autopkgtest in the chroot: $summary"
echo "Depends: $(dpkg-deb --field "$BUILD_DIR/result/daygild_${version}_$architecture.deb" Depends)"

step "installing, removing and purging them in a clean $DISTRIBUTION chroot (piuparts)"
as_root piuparts --basetgz "$base" --distribution $DISTRIBUTION --mirror "$mirror main" \
    "$BUILD_DIR"/result/*.deb >"$BUILD_DIR/piuparts.log" 2>&1 || {
    tail -n 60 "$BUILD_DIR/piuparts.log" >&2
    fail "daygild: piuparts failed; its whole log is $BUILD_DIR/piuparts.log"
}
grep -F 'INFO: PASS:' "$BUILD_DIR/piuparts.log" | sed 's/^.*INFO: /daygild: piuparts: /'
step "built in the chroot: $(cd "$BUILD_DIR/result" && echo ./*.deb)"
