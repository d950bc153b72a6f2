#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the widget.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

install_missing "${BUILD_PACKAGES[@]}"
build daygild
exec "$BUILD_DIR/app/daygild"
