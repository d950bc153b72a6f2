#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the portable Windows program on Debian: installs the cross tools, builds a static Qt
# once (cached outside the tree), cross-builds Daygild and its test suites, and packs
# build-windows/daygild-<version>-win64.zip: daygild.exe (one file, the MinGW runtime linked in),
# assets/goldmere.ico, Daygild's LICENSE.txt and THIRD-PARTY-NOTICES.txt (what daygild.exe
# carries, with its licenses) and the empty marker `portable` (the settings beside the program)
# beside it; and the per-user installer daygild-<version>-win64.msi of the same files but the
# marker; and the bill of materials of each (<zip or msi>.spdx.json). The zip and the exe depend only on the commit: no build time, no path of the
# build folder, file times of the last commit (SOURCE_DATE_EPOCH, unless given).
# DAYGILD_WINDOWS_QT=<folder> links with a static Windows Qt installed there instead of the one
# built here, as the notices tell a user who changed Qt; DAYGILD_WINDOWS_TESTS=OFF leaves out the
# test suites.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
# shellcheck source=tools/windows/build-qt.sh
source "$ROOT/tools/windows/build-qt.sh"
# shellcheck source=tools/windows/qt-attributions.sh
source "$ROOT/tools/windows/qt-attributions.sh"

WINDOWS_BUILD_DIR=${DAYGILD_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
# Debian's Qt supplies the host tools (moc, rcc, uic) that match the Qt source, and the Chinese
# translations of Qt's own texts that the exe carries. python3 writes the notices; faketime holds
# wixl's clock.
WINDOWS_PACKAGES=(cmake ninja-build perl xz-utils zip unzip qt6-base-dev qt6-translations-l10n
                  rapidjson-dev wine wine64
                  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  wixl msitools python3 faketime)

# RapidJSON is header-only; a folder of its own keeps /usr/include out of every MinGW compile.
rapidjson_package() {
    local dir=$WINDOWS_BUILD_DIR/rapidjson
    mkdir -p "$dir/include"
    cp -a -u /usr/include/rapidjson "$dir/include/"  # unchanged times: no rebuild next run
    printf 'set(RAPIDJSON_INCLUDE_DIRS "%s/include")\n' "$dir" >"$dir/RapidJSONConfig.cmake"
    echo "$dir"
}

# The widget suites on the offscreen platform read their fonts from one folder: the same faces as
# the Linux suites, so that both measure the same texts.
test_font_dir() {
    local dir=$WINDOWS_BUILD_DIR/test-fonts family
    mkdir -p "$dir"
    for family in "WenQuanYi Micro Hei" "Inter" "Inter Display"; do
        fc-list -f '%{file}\n' "$family" | while read -r file; do ln -sf "$file" "$dir/"; done
    done
    echo "$dir"
}

install_missing "${WINDOWS_PACKAGES[@]}" fonts-wqy-microhei fonts-inter fontconfig
if [ -n "${DAYGILD_WINDOWS_QT:-}" ]; then
    QT_WINDOWS=$DAYGILD_WINDOWS_QT
    echo "daygild: linking with the Windows Qt in $QT_WINDOWS"
else
    build_windows_qt
fi
fetch_qt_attributions
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}

# The folders of the source and the build appear in the program as relative paths only.
cmake -S "$ROOT" -B "$WINDOWS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$QT_WINDOWS/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$ROOT=. -ffile-prefix-map=$WINDOWS_BUILD_DIR=build-windows" \
    -DDAYGILD_QT_ATTRIBUTIONS="$QT_ATTRIBUTIONS" \
    -DRapidJSON_DIR="$(rapidjson_package)" -DDAYGILD_TEST_FONT_DIR="$(test_font_dir)" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/tools/windows/wine-run.sh;$WINDOWS_BUILD_DIR/wine-prefix" \
    -DDAYGILD_BUILD_TESTS="${DAYGILD_WINDOWS_TESTS:-ON}" -DDAYGILD_BUILD_BENCHMARKS=OFF \
    -DDAYGILD_WERROR="$([ "${CI:-}" = true ] && echo ON || echo OFF)" >/dev/null
cmake --build "$WINDOWS_BUILD_DIR"

# The zip holds exactly what a user unpacks: the program, its icon folder, the licenses.
version=$(cmake_cache_value "$WINDOWS_BUILD_DIR" CMAKE_PROJECT_VERSION)
stage=$WINDOWS_BUILD_DIR/zip/daygild-$version-win64
zip_file=$WINDOWS_BUILD_DIR/daygild-$version-win64.zip
msi_file=$WINDOWS_BUILD_DIR/daygild-$version-win64.msi
rm -rf "$WINDOWS_BUILD_DIR/zip" "$zip_file" "$msi_file" "$zip_file.spdx.json" "$msi_file.spdx.json"
mkdir -p "$stage/assets"
# Qt's project set-up puts every program of a Windows build in the top folder. strip writes
# SOURCE_DATE_EPOCH into the PE header as its time; 0, as the linker leaves it, says no time.
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$stage/daygild.exe" "$WINDOWS_BUILD_DIR/daygild.exe"
cp "$ROOT/assets/goldmere.ico" "$stage/assets/"
sed 's/$/\r/' "$ROOT/LICENSE" >"$stage/LICENSE.txt"
cp "$WINDOWS_BUILD_DIR/THIRD-PARTY-NOTICES.txt" "$stage/"
# A copy unpacked from the zip keeps its settings in its own folder, not in %APPDATA%, as users
# expect of a portable program.
: >"$stage/portable"
# The same bytes from every build of a commit: the entries in one order, the commit's time (in
# UTC, as zip keeps local times), the same modes, no owners or extra times.
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$WINDOWS_BUILD_DIR/zip" && find "daygild-$version-win64" | LC_ALL=C sort |
    TZ=UTC zip -q -X -9 -@ "$zip_file")

# Only system DLLs may remain: a MinGW or Qt DLL would be missing on the user's machine.
imports=$(x86_64-w64-mingw32-objdump -p "$stage/daygild.exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
foreign=$(grep -v -i -x -E '(kernel32|user32|gdi32|shell32|shcore|ole32|oleaut32|advapi32|comdlg32|ws2_32|winmm|imm32|dwmapi|uxtheme|version|netapi32|userenv|shlwapi|setupapi|d3d9|d3d11|dxgi|dwrite|opengl32|mpr|authz|wtsapi32|msvcrt|api-ms-win-[a-z0-9-]+\.dll)(\.dll)?' <<<"$imports" || true)
if [ -n "$foreign" ]; then
    echo "daygild: daygild.exe needs DLLs that Windows does not have: $foreign" >&2
    exit 1
fi
echo "daygild: $(basename "$zip_file"), $(stat -c %s "$zip_file") bytes:"
unzip -l "$zip_file"

# The installer puts the same files in place.
"$ROOT/tools/windows/build-msi.sh" "$version" "$stage" "$msi_file"
echo "daygild: $(basename "$msi_file"), $(stat -c %s "$msi_file") bytes"

# The bill of materials of each, SPDX beside it: daygild.exe with its checksum, and what it
# carries as the notices list it.
for artefact in "$zip_file" "$msi_file"; do
    python3 "$ROOT/tools/bill_of_materials.py" windows "$artefact" \
        --components "$WINDOWS_BUILD_DIR/third-party-components.json" --exe "$stage/daygild.exe" \
        --version "$version" --output "$artefact.spdx.json"
done
echo "daygild: their bills of materials: $(basename "$zip_file").spdx.json," \
    "$(basename "$msi_file").spdx.json"
