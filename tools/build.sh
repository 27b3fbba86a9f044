#!/usr/bin/env bash
# Builds Quorvel (release) and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${QUORVEL_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
"$build/ui/quorvel"
