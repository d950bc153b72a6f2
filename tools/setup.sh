# Shared set-up of run.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds in Release under build/. Sourced, not run; expects PACKAGES to be set.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${DAYGILD_BUILD_DIR:-$ROOT/build}

# To build and run the widget, with the fonts that give its Chinese texts and figures a proper face.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
                rapidjson-dev fonts-wqy-microhei fonts-inter)

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "daygild: '$*' needs root; run as root or install sudo" >&2
        exit 1
    fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "daygild: installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # A fresh machine has no package lists yet; read them once and try again.
    if ! as_root apt-get install -y --no-install-recommends "${missing[@]}"; then
        as_root apt-get update
        as_root apt-get install -y --no-install-recommends "${missing[@]}" || {
            echo "daygild: could not install: ${missing[*]}" >&2
            exit 1
        }
    fi
}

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
