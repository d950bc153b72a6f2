#!/usr/bin/env bash
# Compiles the Windows-only source with the MinGW-w64 cross compiler, so that it is known to
# build although the tests run on Linux.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing g++-mingw-w64-x86-64
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for source in "$ROOT"/app/corners/rounded_corners.cpp "$ROOT"/app/corners/corner_functions_windows.cpp; do
    x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Werror -c "$source" -o "$out/$(basename "$source").o"
done
echo "daygild: the Windows corner code compiles with MinGW-w64"
