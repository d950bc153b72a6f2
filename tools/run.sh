#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Installs what is missing, builds in Release and starts the widget.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

install_missing "${BUILD_PACKAGES[@]}"
build daygild
exec "$BUILD_DIR/app/daygild"
