#!/bin/bash
# Installs what is missing, builds, and starts the demo from build/bin (the
# working directory it expects). Arguments go to the demo.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
cd "$root/build/bin"
exec ./candles "$@"
