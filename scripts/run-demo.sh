#!/bin/bash
# Installs what is missing, builds the demo and its data (the `candles`
# target: its libraries, shaders and generated assets; no tests, benchmarks
# or examples), and starts it from build/bin (the working directory it
# expects). Arguments go to the demo. build/ is configured as the test
# command configures it, which then builds the rest.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs" --target candles
cd "$root/build/bin"
exec ./candles "$@"
