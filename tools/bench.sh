#!/usr/bin/env bash
# Builds and runs the benchmarks (release build in build/bench): tools/bench.sh [benchmark program]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON -DQUORVEL_TESTS=OFF
cmake --build build/bench
# Run inside the build folder: the benchmarks write their generated projects and sites there.
cd build/bench
for b in bench/${1:-bench_*}; do
  [ -x "$b" ] && /usr/bin/time -v "$b" 2>&1 | grep -v '^\s*\(Page\|Socket\|Signal\|Swap\|File\|Average\|Exit\|Volun\|Invol\|Minor\|Major\|Percent\)'
done
