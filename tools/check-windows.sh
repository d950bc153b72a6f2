#!/usr/bin/env bash
# Compiles the Windows-only source and the icon resource with the MinGW-w64 cross tools, so that
# they are known to build although the tests run on Linux.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for source in "$ROOT"/app/corners/rounded_corners.cpp "$ROOT"/app/corners/corner_functions_windows.cpp; do
    x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -c "$source" -o "$out/$(basename "$source").o"
done
# The resource names the icon relative to itself; compile it from elsewhere to prove that.
(cd "$out" && x86_64-w64-mingw32-windres "$ROOT/app/daygild.rc" -O coff -o daygild.res.o)
sections=$(x86_64-w64-mingw32-objdump -h "$out/daygild.res.o")
[[ $sections == *.rsrc* ]] || {
    echo "daygild: the icon resource compiled to no resource section" >&2
    exit 1
}
echo "daygild: the Windows corner code and the icon resource compile with MinGW-w64"
