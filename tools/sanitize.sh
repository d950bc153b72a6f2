#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer under
# build-sanitize/ and runs the whole test suite there; non-zero on any failure or finding.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

SANITIZE_DIR=$ROOT/build-sanitize

install_missing "${BUILD_PACKAGES[@]}"
# -O1 keeps the instrumented tests quick; -g1 is enough for file and line in every report.
cmake -S "$ROOT" -B "$SANITIZE_DIR" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DDAYGILD_SANITIZE=ON -DDAYGILD_BUILD_TESTS=ON \
    -DDAYGILD_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$SANITIZE_DIR"

# The one suppression is a buffer libdbus keeps when the real program runs on X11.
export LSAN_OPTIONS=suppressions=$ROOT/tools/lsan.supp:print_suppressions=0
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tools/ubsan.supp
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j2
