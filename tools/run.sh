#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the widget.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing "${BUILD_PACKAGES[@]}"
build -DDAYGILD_BUILD_TESTS=OFF -DDAYGILD_BUILD_BENCHMARKS=OFF
exec "$BUILD_DIR/app/daygild"
