#!/bin/bash
# Installs whatever the build, the demo and the tests need and is missing
# (Debian 12, apt-get, as root or through sudo). Silent when all is there.
set -eu

packages="cmake g++ pkg-config libsdl2-dev libgl-dev libgl1-mesa-dri libpng-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core libgtest-dev libgmock-dev xvfb xauth xdotool xclip
  python3 gdb libbenchmark-dev clang libclang-rt-14-dev libsquish-dev libstb-dev imagemagick"

missing=()
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
