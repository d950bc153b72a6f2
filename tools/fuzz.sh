#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Builds the libFuzzer targets with clang under build-fuzz/ and runs each one from its committed
# seed corpus for a bounded time (DAYGILD_FUZZ_SECONDS, 15 by default); non-zero on any finding.
# shellcheck source=tools/lib/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"

FUZZ_DIR=$ROOT/build-fuzz
SECONDS_EACH=${DAYGILD_FUZZ_SECONDS:-15}
TARGETS=(fuzz_clock fuzz_number_text fuzz_refresh fuzz_settings_text)

install_missing "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DDAYGILD_BUILD_FUZZERS=ON -DDAYGILD_BUILD_TESTS=OFF \
    -DDAYGILD_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$FUZZ_DIR" --target fuzzers

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tools/ubsan.supp
mkdir -p "$FUZZ_DIR/findings"
for target in "${TARGETS[@]}"; do
    # New inputs go to a scratch corpus first, so the committed seeds stay as they are.
    scratch=$FUZZ_DIR/corpus/$target
    log=$FUZZ_DIR/$target.log
    mkdir -p "$scratch"
    echo "daygild: fuzzing $target for ${SECONDS_EACH}s"
    if ! "$FUZZ_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$FUZZ_DIR/findings/$target-" \
        "$scratch" "$ROOT/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "daygild: $target found a problem; the input is in $FUZZ_DIR/findings/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$log" | tr '\n' ' '
    echo
done
