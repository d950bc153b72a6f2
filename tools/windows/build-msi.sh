#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the per-user Windows installer from packaging/windows/daygild.wxs with wixl (Debian's
# msitools). Usage: build-msi.sh VERSION FOLDER OUTPUT, where FOLDER holds what the zip holds:
# daygild.exe, assets/goldmere.ico, LICENSE.txt and THIRD-PARTY-NOTICES.txt (and the marker
# `portable`, which is not installed). build-windows.sh makes
# daygild-<version>-win64.msi from the zip's folder; the installer check under Wine also makes one
# of a lower version, to upgrade from.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/setup.sh"

[ $# -eq 3 ] || { echo "usage: $0 VERSION FOLDER OUTPUT" >&2; exit 2; }
version=$1 folder=$2 output=$3

# The entry in Settings → Apps carries both names; the Start menu shows the one the Linux
# launcher shows on a Chinese desktop.
ENTRY_NAME="$CHINESE_NAME ($PRODUCT_NAME)"
DOWNGRADE_MESSAGE="已经安装了更新版本的${ENTRY_NAME}。"

work=$(mktemp -d)
at_exit rm -rf "$work"

# wixl takes sources only by paths relative to the folder it runs in. The zip's marker
# `portable` stays out: the installed program keeps its settings in %APPDATA%.
for file in daygild.exe assets/goldmere.ico LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    ln -s "$(realpath "$folder/$file")" "$work/${file#assets/}"
done
# Neither a build time nor a base address that ld would draw from the DLL's path.
x86_64-w64-mingw32-gcc -std=c11 -Os -s -Wall -Wextra -Werror -shared \
    -Wl,--no-insert-timestamp,--disable-auto-image-base \
    -o "$work/close_daygild.dll" "$ROOT/packaging/windows/close_daygild.c" -lmsi
# The same installer from the same files: its product code is one per version, its package code
# one per version and contents (both name-based UUIDs under the upgrade code), and the times in
# its summary and cabinet are the last commit's, in UTC. wixl reads the clock itself, so it runs
# on a stopped clock (faketime).
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$ROOT/packaging/windows/daygild.wxs")
name_uuid() {
    python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
        "$upgrade_code" "$1"
}
product_code=$(name_uuid "product $version")
package_code=$(name_uuid "package $version $(cd "$work" && sha256sum -- * | sha256sum)")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}
(cd "$work" && TZ=UTC faketime -f "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" \
    wixl --arch x64 -D Version="$version" -D ProductCode="$product_code" -D Exe=daygild.exe \
    -D Icon=goldmere.ico -D License=LICENSE.txt -D Notices=THIRD-PARTY-NOTICES.txt \
    -o daygild.msi "$ROOT/packaging/windows/daygild.wxs") 2>"$work/wixl.log" || {
    cat "$work/wixl.log" >&2
    echo "daygild: wixl could not build the installer" >&2
    exit 1
}

# wixl 0.101 cannot write text beyond ASCII into the tables: it fails, or drops it under code
# page 65001. The database is set to UTF-8 here and the Chinese texts replace the stand-ins.
printf '\r\n\r\n65001\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$work/daygild.msi" -i "$work/_ForceCodepage.idt"
msibuild "$work/daygild.msi" \
    -q "UPDATE \`Property\` SET \`Value\` = '$ENTRY_NAME' WHERE \`Property\` = 'ProductName'" \
    -q "UPDATE \`Shortcut\` SET \`Name\` = '$CHINESE_NAME' WHERE \`Shortcut\` = 'StartMenuShortcut'" \
    -q "UPDATE \`LaunchCondition\` SET \`Description\` = '$DOWNGRADE_MESSAGE'"
msibuild "$work/daygild.msi" -s "$PRODUCT_NAME $version" "The $PRODUCT_NAME developers" "x64;1033" \
    "$package_code"

for check in "Property:ProductName	$ENTRY_NAME" "Shortcut:StartMenuShortcut	ProgramMenuFolder	$CHINESE_NAME	" \
             "LaunchCondition:NOT WIX_DOWNGRADE_DETECTED	$DOWNGRADE_MESSAGE"; do
    msiinfo export "$work/daygild.msi" "${check%%:*}" | tr -d '\r' | grep -q -F "${check#*:}" || {
        echo "daygild: the installer's ${check%%:*} table lacks: ${check#*:}" >&2
        exit 1
    }
done
mv "$work/daygild.msi" "$output"
