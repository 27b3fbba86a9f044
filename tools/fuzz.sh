#!/usr/bin/env bash
# Runs libFuzzer targets, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz.
#   tools/fuzz.sh <target> [seconds] [corpus folder]   one target, in the foreground
#   tools/fuzz.sh all [seconds] [parallel]             every target, a few at a time (3 unless
#                                                      told), each with its log in
#                                                      build/fuzz/logs, then one line per target
# Findings (crash-*, leak-*, timeout-*, oom-*) go to build/fuzz/findings/<target>/. A target's
# seeds are tests/fuzz/seeds/<target>/, its dictionary tests/fuzz/dicts/<target>.dict.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh <target>|all [seconds] [corpus|parallel]}
seconds=${2:-600}

# clang and its libFuzzer runtime, only for fuzzing.
missing=()
command -v clang++ >/dev/null || missing+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" ||
  missing+=(libclang-rt-14-dev)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF >/dev/null
targets() {
  sed -n 's/^quorvel_fuzz(\([a-z_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt
}

# run <target> <seconds> <corpus> [libFuzzer options...]
run() {
  local name=$1 time=$2 corpus=$3
  shift 3
  local seeds=tests/fuzz/seeds/$name findings=build/fuzz/findings/$name
  local extra=() options=()
  [ -d "$seeds" ] && extra+=("$seeds")
  [ -f "tests/fuzz/dicts/$name.dict" ] && options+=("-dict=tests/fuzz/dicts/$name.dict")
  mkdir -p "$corpus" "$findings"
  "build/fuzz/tests/fuzz/$name" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "${options[@]}" "$@" "$corpus" "${extra[@]}"
}

if [ "$target" != all ]; then
  cmake --build build/fuzz --target "$target"
  run "$target" "$seconds" "${3:-build/fuzz/corpus/$target}"
  exit
fi

parallel=${3:-3}
mapfile -t all < <(targets)
cmake --build build/fuzz -j "$parallel" --target "${all[@]}"
mkdir -p build/fuzz/logs
for name in "${all[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  (run "$name" "$seconds" "build/fuzz/corpus/$name" >"build/fuzz/logs/$name.log" 2>&1 || true) &
done
wait
printf '%-26s %12s %10s %10s %s\n' target runs exec/s coverage findings
for name in "${all[@]}"; do
  log=build/fuzz/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "build/fuzz/findings/$name" -type f | wc -l)
  printf '%-26s %12s %10s %10s %s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$found"
done
