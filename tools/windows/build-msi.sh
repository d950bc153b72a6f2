#!/usr/bin/env bash
# Builds the per-user Windows installer from packaging/windows/daygild.wxs with wixl (Debian's
# msitools). Usage: build-msi.sh VERSION FOLDER OUTPUT, where FOLDER holds what the zip holds:
# daygild.exe, assets/goldmere.ico, LICENSE.txt and THIRD-PARTY-NOTICES.txt. build-windows.sh makes
# daygild-<version>-win64.msi from the zip's folder; the installer check under Wine also makes one
# of a lower version, to upgrade from.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ $# -eq 3 ] || { echo "usage: $0 VERSION FOLDER OUTPUT" >&2; exit 2; }
version=$1 folder=$2 output=$3

# The entry in Settings → Apps carries both names; the Start menu shows the one the Linux
# launcher shows on a Chinese desktop.
PRODUCT_NAME='日进斗金 (Daygild)'
SHORTCUT_NAME='日进斗金'
DOWNGRADE_MESSAGE='已经安装了更新版本的日进斗金 (Daygild)。'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl takes sources only by paths relative to the folder it runs in.
for file in daygild.exe assets/goldmere.ico LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    ln -s "$(realpath "$folder/$file")" "$work/${file#assets/}"
done
x86_64-w64-mingw32-gcc -std=c11 -Os -s -Wall -Wextra -Werror -shared \
    -o "$work/close_daygild.dll" "$ROOT/packaging/windows/close_daygild.c" -lmsi
(cd "$work" && wixl --arch x64 -D Version="$version" -D Exe=daygild.exe -D Icon=goldmere.ico \
    -D License=LICENSE.txt -D Notices=THIRD-PARTY-NOTICES.txt \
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
    -q "UPDATE \`Property\` SET \`Value\` = '$PRODUCT_NAME' WHERE \`Property\` = 'ProductName'" \
    -q "UPDATE \`Shortcut\` SET \`Name\` = '$SHORTCUT_NAME' WHERE \`Shortcut\` = 'StartMenuShortcut'" \
    -q "UPDATE \`LaunchCondition\` SET \`Description\` = '$DOWNGRADE_MESSAGE'"

for check in "Property:ProductName	$PRODUCT_NAME" "Shortcut:StartMenuShortcut	ProgramMenuFolder	$SHORTCUT_NAME	" \
             "LaunchCondition:NOT WIX_DOWNGRADE_DETECTED	$DOWNGRADE_MESSAGE"; do
    msiinfo export "$work/daygild.msi" "${check%%:*}" | tr -d '\r' | grep -q -F "${check#*:}" || {
        echo "daygild: the installer's ${check%%:*} table lacks: ${check#*:}" >&2
        exit 1
    }
done
mv "$work/daygild.msi" "$output"
