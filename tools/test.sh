#!/usr/bin/env bash
# Checks that includes keep to the layers, then builds Quorvel with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# No source file may include a header of a library that its library or program does not link.
python3 tools/check-layers.py
build=${QUORVEL_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON -DQUORVEL_TESTS=ON
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# GCC 12's AddressSanitizer does not lock its allocator across fork(): a child forked while
# another thread (the image library keeps worker threads) is inside the allocator waits forever.
# Builds without the sanitizer are not affected: the C library locks its allocator across fork.
# A test that hangs so is stopped after 10 minutes and run again.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 --repeat after-timeout:2
