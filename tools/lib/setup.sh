# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced first by every script of tools/: strict mode, the folders of the tree and the helpers,
# one file each: the cleanup list, the product's names, the Debian packages, the build, the Debian
# source package, the processes a script starts, the X server it starts them on, and what it says.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=${DAYGILD_BUILD_DIR:-$ROOT/build}

# shellcheck source=tools/lib/cleanup.sh
source "$ROOT/tools/lib/cleanup.sh"
# shellcheck source=tools/lib/product.sh
source "$ROOT/tools/lib/product.sh"
# shellcheck source=tools/lib/packages.sh
source "$ROOT/tools/lib/packages.sh"
# shellcheck source=tools/lib/build.sh
source "$ROOT/tools/lib/build.sh"
# shellcheck source=tools/lib/source_package.sh
source "$ROOT/tools/lib/source_package.sh"
# shellcheck source=tools/lib/processes.sh
source "$ROOT/tools/lib/processes.sh"
# shellcheck source=tools/lib/x_server.sh
source "$ROOT/tools/lib/x_server.sh"
# shellcheck source=tools/lib/report.sh
source "$ROOT/tools/lib/report.sh"
