#!/usr/bin/env bash
# Builds Quorvel (release) and runs its main job: an unattended build of the sample site.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${QUORVEL_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
# The sample site file sits beside the sample TMG project that the build wrote into
# $build/examples/sample/; its database path is relative to its own folder, and the site
# (sample-o), its input folder (sample-i) and its log (sample-log.htm) go there too.
cp examples/sample.sdf "$build/examples/sample.sdf"
mkdir -p "$build/examples/sample-i"
cp -r examples/sample-i/. "$build/examples/sample-i/"
"$build/bin/quorvel" /MX "$build/examples/sample.sdf"
