#!/usr/bin/env bash
# Compiles the Windows-only source and the icon resource with the MinGW-w64 cross tools, so that
# they are known to build although the tests run on Linux.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 qt6-base-dev
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for source in "$ROOT"/app/corners/rounded_corners.cpp "$ROOT"/app/corners/corner_functions_windows.cpp; do
    x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -c "$source" -o "$out/$(basename "$source").o"
done
# Debian has no Qt for MinGW-w64. Qt's headers are the same on every system but for a few
# configuration values, so the Linux ones stand in for a syntax check of the Windows-only Qt
# code: mistakes in it show, though nothing is linked.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS)
"$(qtpaths6 --query QT_HOST_LIBEXECS)/moc" "$ROOT/tests/app/tst_autostart_windows.cpp" \
    -o "$out/tst_autostart_windows.moc"
for source in "$ROOT"/app/autostart/autostart_windows.cpp "$ROOT"/tests/app/tst_autostart_windows.cpp; do
    x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -DDAYGILD_APP_ID='"x"' \
        -isystem "$qt_headers" -isystem "$qt_headers/QtCore" -isystem "$qt_headers/QtTest" \
        -I"$ROOT/app/autostart" -I"$out" "$source"
done
# The resource names the icon relative to itself; compile it from elsewhere to prove that.
(cd "$out" && x86_64-w64-mingw32-windres "$ROOT/app/daygild.rc" -O coff -o daygild.res.o)
sections=$(x86_64-w64-mingw32-objdump -h "$out/daygild.res.o")
[[ $sections == *.rsrc* ]] || {
    echo "daygild: the icon resource compiled to no resource section" >&2
    exit 1
}
echo "daygild: the Windows corner code, the start-at-login code and the icon resource compile with MinGW-w64"
