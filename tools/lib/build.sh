# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The build of the tree under BUILD_DIR, and what it records.

# To build and run the widget, with the fonts that give its Chinese texts and figures a proper face
# and Qt's own Chinese translations, built into the program, for the fields' edit menus.
# shellcheck disable=SC2034  # installed by the scripts
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
                rapidjson-dev qt6-translations-l10n fonts-wqy-microhei fonts-inter)

# Configures in Release with the -D options given, then builds the targets given (all without any).
build() {
    local options=() targets=() argument
    for argument in "$@"; do
        case $argument in
            -D*) options+=("$argument") ;;
            *) targets+=(--target "$argument") ;;
        esac
    done
    # CI builds with warnings as errors, so that none lands.
    [ "${CI:-}" = true ] && options+=(-DDAYGILD_WERROR=ON)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    cmake --build "$BUILD_DIR" "${targets[@]}"
}

# cmake_cache_value FOLDER NAME: the value a configured build folder keeps for NAME.
cmake_cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
