# Shared set-up of run.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds in Release under build/. Sourced, not run; expects PACKAGES to be set.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${DAYGILD_BUILD_DIR:-$ROOT/build}

# To build and run the widget, with the fonts that give its Chinese texts and figures a proper face.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev
                rapidjson-dev fonts-wqy-microhei fonts-inter)

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "daygild: missing Debian packages: ${missing[*]}; run as root or install sudo" >&2
            exit 1
        fi
        apt=(sudo apt-get)
    fi
    echo "daygild: installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # A fresh machine has no package lists yet; read them once and try again.
    if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
        "${apt[@]}" update
        "${apt[@]}" install -y --no-install-recommends "${missing[@]}" || {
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
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    cmake --build "$BUILD_DIR" "${targets[@]}"
}
