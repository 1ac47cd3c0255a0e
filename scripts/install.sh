#!/bin/bash
# Installs what is missing, builds build/ and installs the demo, imgconv and
# the framework under PREFIX (default /usr/local), through sudo when PREFIX
# cannot be written.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-/usr/local}
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$root/build" -j"$jobs"
mkdir -p "$prefix" 2>/dev/null || true
if [ -w "$prefix" ] || [ "$(id -u)" -eq 0 ]; then
    cmake --install "$root/build"
else
    sudo cmake --install "$root/build"
fi
echo "installed under $prefix: run $prefix/bin/candles"
