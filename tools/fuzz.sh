#!/usr/bin/env bash
# Runs one libFuzzer target: tools/fuzz.sh <target> [seconds] [corpus folder]
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh <target> [seconds] [corpus]}
seconds=${2:-600}
corpus=${3:-build/fuzz/corpus/$target}
command -v clang++ >/dev/null || { apt-get update -q && apt-get install -y -q clang; }
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF
cmake --build build/fuzz --target "$target"
mkdir -p "$corpus"
seeds=tests/fuzz/seeds/$target
extra=()
[ -d "$seeds" ] && extra+=("$seeds")
"build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" "${extra[@]}"
