#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the Debian packages of HEAD from its source package (debian/, through dpkg-buildpackage:
# the program and its -dbgsym) and checks them: the file list and control fields, the debug
# symbols, Debian's own checks (lintian on the source and binary upload, which must find no error
# and no warning; cme on the copyright file; desktop-file-validate and appstreamcli on the
# launcher and software-centre entry), the hardening of the program, and that it installs, passes
# its autopkgtest, starts through the link in /usr/bin with its icon, and uninstalls without
# leaving its files behind. The results stay in build-package/.
# Installs the package for real, so it needs root (or sudo); refuses if daygild is installed.
# The package's bytes depend only on the commit: file times are that of debian/changelog's entry
# (SOURCE_DATE_EPOCH, unless given), and no path of the build folder stays in the program.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

BUILD_DIR=${DAYGILD_PACKAGE_BUILD_DIR:-$ROOT/build-package}

# dpkg-buildpackage and debhelper build the packages, the rest check them. Build-Depends are
# BUILD_PACKAGES with debhelper; dpkg-buildpackage checks them itself.
CHECK_PACKAGES=(dpkg-dev debhelper lintian libconfig-model-dpkg-perl autopkgtest desktop-file-utils
                appstream file binutils "${X_PACKAGES[@]}")

# Every file and link the package installs, nothing else.
EXPECTED_FILES="/usr/bin/daygild
/usr/lib/daygild/assets/goldmere.ico
/usr/lib/daygild/daygild
/usr/share/applications/$APP_ID.desktop
/usr/share/doc/daygild/changelog.Debian.gz
/usr/share/doc/daygild/changelog.gz
/usr/share/doc/daygild/copyright
/usr/share/man/man1/daygild.1.gz
/usr/share/lintian/overrides/daygild
/usr/share/metainfo/$APP_ID.metainfo.xml
$(for size in "${ICON_SIZES[@]}"; do
    echo "/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
done)
/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"

check_failed() {
    fail "daygild: package check failed: $*"
}

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
# Whatever ends the check, the package it installed goes again.
installed_here=false
remove_installed_package() {
    if $installed_here; then
        apt_get remove -q -y daygild >/dev/null
    fi
}
at_exit remove_installed_package

install_missing "${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
if dpkg-query -W -f='${Status}' daygild 2>/dev/null | grep -q 'install ok installed'; then
    echo "daygild: the package is installed on this machine; remove it first" \
        "(apt-get remove daygild), this check installs and removes it itself" >&2
    exit 1
fi

step "building the packages"
rm -rf "$BUILD_DIR"
tree=$(make_source_tree "$BUILD_DIR")
# Unsigned: a release is signed by other means. The build's commands go to a log, shown when it
# fails.
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        dpkg-buildpackage -us -uc >"$BUILD_DIR/build.log" 2>&1); then
    tail -n 100 "$BUILD_DIR/build.log" >&2
    check_failed "dpkg-buildpackage failed; its whole log is $BUILD_DIR/build.log"
fi
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
architecture=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$BUILD_DIR/daygild_${version}_$architecture.deb
dbgsym=$BUILD_DIR/daygild-dbgsym_${version}_$architecture.deb
changes=$BUILD_DIR/daygild_${version}_$architecture.changes
for file in "$deb" "$dbgsym" "$changes" "$BUILD_DIR/daygild_$version.dsc"; do
    [ -f "$file" ] || check_failed "dpkg-buildpackage made no $(basename "$file")"
done
echo "daygild: built $deb and $(basename "$dbgsym")"

step "checking the control fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = daygild ] || check_failed "package name $(field Package)"
[ "$(field Section)" = utils ] || check_failed "section $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"
for needed in 'fonts-wqy-microhei | fonts-noto-cjk' qt6-qpa-plugins libqt6widgets6 libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || check_failed "Depends lacks $needed"
done
# On Wayland the program runs natively only with Qt's wayland plug-in; elsewhere it needs none.
[ "$(field Recommends)" = "fonts-inter, qt6-wayland" ] || check_failed "Recommends: $(field Recommends)"
# Qt's Chinese translation built into the program is named, with the version it came from.
[[ $(field Built-Using) == "qt6-translations (= "*")" ]] || check_failed "Built-Using: $(field Built-Using)"

step "checking the files"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
actual=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$EXPECTED_FILES")
if [ "$actual" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    check_failed "the package's files differ from the expected list (- expected, + found)"
fi
echo "$actual"
[ "$(readlink "$root/usr/bin/daygild")" = ../lib/daygild/daygild ] ||
    check_failed "usr/bin/daygild links to $(readlink "$root/usr/bin/daygild")"
[ -x "$root/usr/lib/daygild/daygild" ] || check_failed "the program is not executable"
for size in "${ICON_SIZES[@]}"; do
    picture=$(file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png")
    [[ $picture == "PNG image data, $size x $size,"* ]] || check_failed "${size}x$size icon is $picture"
done

step "checking the debug symbols"
# The program's debugging information is in the -dbgsym package, under the program's build ID.
build_id=$(readelf -n "$root/usr/lib/daygild/daygild" | sed -n 's/^ *Build ID: //p')
[ -n "$build_id" ] || check_failed "the program has no build ID"
debug_file=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -x "$dbgsym" "$scratch/dbgsym"
[ -f "$scratch/dbgsym/$debug_file" ] || check_failed "$(basename "$dbgsym") lacks /$debug_file"
readelf -S "$scratch/dbgsym/$debug_file" | grep -q -F .debug_info ||
    check_failed "/$debug_file has no .debug_info"
echo "daygild: /$debug_file"

step "Debian's checks: lintian and cme"
# Every tag lintian knows, the pedantic and experimental ones too, with its explanation, on the
# source and both binary packages; an error or a warning fails the check.
lintian --info --display-info --pedantic --display-experimental --fail-on error,warning \
    "$changes" 2>&1 | grep -v '^running with root privileges' || check_failed "lintian found errors or warnings"
echo "daygild: lintian passed"
# cme says what is wrong in the copyright file (a licence no files use ...) but ends with status 0.
copyright_findings=$(cd "$tree" && cme check dpkg-copyright 2>&1) ||
    check_failed "cme check dpkg-copyright failed: $copyright_findings"
[ -z "$copyright_findings" ] || check_failed "cme check dpkg-copyright: $copyright_findings"
echo "daygild: cme check dpkg-copyright passed"

step "checking the program's hardening"
program=$root/usr/lib/daygild/daygild
hardening=$(readelf -d "$program"; readelf -lW "$program"; readelf -W --dyn-syms "$program")
for mark in 'BIND_NOW' 'Flags: NOW PIE' 'GNU_RELRO' '__stack_chk_fail@' '_chk@GLIBC'; do
    grep -q -F -e "$mark" <<<"$hardening" || check_failed "the program lacks $mark"
done
echo "daygild: BIND_NOW, PIE, RELRO, the stack protector and fortified calls:" \
    "$(grep -o -E '__[a-z_]+_chk' <<<"$hardening" | sort -u | tr '\n' ' ')"
! readelf -p .comment "$program" 2>&1 | grep -q GCC || check_failed "the program keeps its .comment"
# Control-flow protection marks every function that an indirect branch may reach with endbr64;
# Debian 12's C start files lack the marks, so the program gets no CET note to read instead.
marks=$(objdump -d --no-show-raw-insn "$program" | grep -c endbr64 || true)
[ "$marks" -ge 100 ] || check_failed "only $marks endbr64 marks: built without -fcf-protection"
# Stack-clash probes show only in frames larger than a page, which the program has none of.
# debhelper's Ninja prints every command into the build's log.
grep -q -e -fstack-clash-protection "$BUILD_DIR/build.log" ||
    check_failed "the program was built without -fstack-clash-protection"
echo "daygild: control-flow protection ($marks endbr64 marks) and stack-clash protection"

step "validating the launcher and the software-centre entry"
desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml"
appstreamcli validate-tree --no-net "$root"

step "installing the package"
installed_here=true
# A fresh machine may lack the package lists for the dependencies; read them once and try again.
if ! apt_get install -q -y "$deb"; then
    apt_get update -q
    apt_get install -q -y "$deb"
fi
[ "$(readlink -f /usr/bin/daygild)" = /usr/lib/daygild/daygild ] || check_failed "/usr/bin/daygild"
[ "$(command -v daygild)" = /usr/bin/daygild ] || check_failed "daygild is not found on PATH"
# Answered without a display, with the package's version.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY daygild --version) || check_failed "daygild --version failed"
[ "$said" = "daygild $(upstream_version)" ] || check_failed "daygild --version says: $said"
echo "daygild --version: $said"

step "the package's autopkgtest"
# The tests of debian/tests on the package installed here.
autopkgtest --no-built-binaries --output-dir "$scratch/autopkgtest" "$tree" -- null ||
    check_failed "the autopkgtest failed"

step "starting the installed program"
# Its own settings, configuration and runtime folders, so that it touches nothing of the user's.
export APPDATA=$scratch/appdata XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -p "$APPDATA" && mkdir -m 700 "$XDG_RUNTIME_DIR"
start_process daygild-offscreen env QT_QPA_PLATFORM=offscreen daygild
app_pid=$!
sleep 2
! process_ended "$app_pid" || check_failed "the program ended within 2 s of its start"
stop_process "$app_pid"
if [ -s "$LOG_DIR/daygild-offscreen.log" ]; then
    echo "daygild: the program said:" && cat "$LOG_DIR/daygild-offscreen.log"
fi
echo "daygild: ran for 2 s on the offscreen platform"
# Start at login is the user's choice, made in the widget; neither the package nor a first start
# makes an entry.
[ ! -e "$XDG_CONFIG_HOME/autostart" ] || check_failed "the program made a start-at-login entry by itself"

# On a real X server the window carries the icon it found beside the resolved program, and the
# window class that the launcher's StartupWMClass names.
installed_window() {
    local icon
    icon=$(xprop -id "$WINDOW" -notype 32c _NET_WM_ICON) || return 1
    xprop -id "$WINDOW" WM_CLASS || return 1
    echo "${icon:0:40}"
}
# The program sets its icon just after its first picture.
window_has_icon() {
    [[ $(xprop -id "$WINDOW" -notype 32c _NET_WM_ICON) == *'_NET_WM_ICON = '[1-9]* ]]
}
# An X server that goes away under the program (another one's cleanup on a shared machine) is
# not the package's fault: three tries, each on an X server of its own, with what was said shown
# when one fails.
for try in 1 2 3; do
    start_x_server 1280x1024x24
    start_process daygild-x11 daygild
    app_pid=$!
    window=
    if wait_for_window 120 "$PRODUCT_NAME" "$app_pid"; then
        wait_for 30 window_has_icon || true
        window=$(installed_window) || window=
    fi
    stop_process "$app_pid"
    stop_x_server
    [ -z "$window" ] || break
    [ "$try" -lt 3 ] || check_failed "the installed program showed no window on Xvfb in 3 tries"
    show_logs
    echo "daygild: no window on Xvfb (try $try of 3); once more on a new X server" >&2
done
echo "$window"
[[ $window == *'WM_CLASS(STRING) = "daygild", "daygild"'* ]] || check_failed "the window class is not daygild"
[[ $window == *'_NET_WM_ICON = '[1-9]* ]] || check_failed "the window has no icon"
grep -qx 'StartupWMClass=daygild' /usr/share/applications/$APP_ID.desktop ||
    check_failed "the launcher names another window class"

step "removing the package"
apt_get remove -q -y daygild
installed_here=false
! dpkg-query -W -f='${Status}' daygild 2>/dev/null | grep -q 'install ok installed' ||
    check_failed "the package is still installed"
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then check_failed "$path is left after removal"; fi
done <<<"$EXPECTED_FILES"
[ ! -e /usr/lib/daygild ] || check_failed "/usr/lib/daygild is left after removal"

step "the package is good: $deb"
