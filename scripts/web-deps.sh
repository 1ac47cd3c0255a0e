#!/bin/bash
# Installs what a browser (Emscripten / WebGL 2) build needs and cross-builds
# zlib and libpng with emcc into a prefix:
#   bash scripts/web-deps.sh PREFIX
# - apt-installs emscripten, chromium, nodejs and npm when missing;
# - fetches Debian's zlib and libpng1.6 source packages through a deb-src
#   sources file of its own, removed afterwards (also on failure);
# - builds static libz.a / libpng16.a (+ headers, pkg-config and CMake files)
#   and GoogleTest (from /usr/src/googletest, for tests run by node) into
#   PREFIX; a library already in PREFIX is not built again.
# JOBS sets the parallelism (default: the processors, at most 8).
# Logs of each step go to PREFIX/logs; the tail is shown when a step fails.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: scripts/web-deps.sh PREFIX" >&2; exit 2; }
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
start=$SECONDS

say() { echo "web-deps: $* ($((SECONDS - start)) s)"; }

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# --- packages ---------------------------------------------------------------
# dpkg-dev gives dpkg-source; make, cmake for the builds. npm: Debian's npm
# package conflicts with NodeSource's nodejs, which ships npm itself, so it
# is asked for only when no npm command is there.
missing=()
for p in emscripten chromium dpkg-dev make cmake googletest; do
    installed "$p" || missing+=("$p")
done
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
        --no-install-recommends "${missing[@]}" >/dev/null
    say "installed"
fi

mkdir -p "$prefix/logs"
work=$prefix/src-work
list=/etc/apt/sources.list.d/candles-web-deps-src.sources
cleanup() {
    # The sources file is ours alone; the system's own lists stay as they were.
    [ -e "$list" ] && "${sudo[@]}" rm -f "$list"
    return 0
}
trap cleanup EXIT

step() {
    local name=$1
    shift
    local log=$prefix/logs/$name.log
    # Run in the background and wait: in an `if !` or `||` context, set -e
    # would be ignored inside the step's function.
    ("$@") >"$log" 2>&1 &
    if ! wait $!; then
        say "$name failed, last lines of $log:"
        tail -40 "$log" >&2
        exit 1
    fi
}

have_zlib() { [ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/include/zlib.h" ]; }
have_png() { [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/include/png.h" ]; }
have_gtest() { [ -f "$prefix/lib/libgtest.a" ] && [ -d "$prefix/lib/cmake/GTest" ]; }

# emcc's JS optimizer (-O1 and above, at link time) needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- GoogleTest -------------------------------------------------------------
# No threads in a plain wasm build; -fexceptions, or every EXPECT_THROW
# aborts. The emulator given here replaces emcmake's own, whose
# --experimental-wasm-threads node 20 refuses.
build_gtest() {
    emcmake cmake -S /usr/src/googletest -B "$work/gtest-build" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_CXX_FLAGS=-fexceptions -Dgtest_disable_pthreads=ON \
        -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
    cmake --build "$work/gtest-build" -j"$jobs"
    cmake --install "$work/gtest-build"
}
if ! have_gtest; then
    rm -rf "$work"
    mkdir -p "$work"
    say "building GoogleTest"
    step googletest build_gtest
    rm -rf "$work"
fi

if have_zlib && have_png; then
    say "zlib and libpng already in $prefix"
    exit 0
fi

# --- sources ----------------------------------------------------------------
# bookworm plus its security suite, so the patched libpng is what comes
# (apt-get source takes the newest version it is offered).
fetch_sources() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    local apt_opts=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=-
        -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root)
    printf '%s\n' \
        "Types: deb-src" "URIs: http://deb.debian.org/debian" \
        "Suites: $codename $codename-updates" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
        "Types: deb-src" "URIs: http://deb.debian.org/debian-security" \
        "Suites: $codename-security" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        "${sudo[@]}" tee "$list" >/dev/null
    "${sudo[@]}" apt-get update -qq "${apt_opts[@]}"
    (cd "$work" && apt-get source -qq --download-only "${apt_opts[@]}" zlib libpng1.6)
    cleanup
    (cd "$work" && dpkg-source -x ./zlib_*.dsc zlib && dpkg-source -x ./libpng1.6_*.dsc libpng)
}

rm -rf "$work"
mkdir -p "$work"
say "fetching zlib and libpng1.6 sources"
step sources fetch_sources

# --- zlib -------------------------------------------------------------------
# zlib's own configure (its CMake build fails on Debian's repacked source).
# emconfigure sets CC=emcc, AR=emar, RANLIB=emranlib.
build_zlib() {
    cd "$work/zlib"
    CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix"
    emmake make -j"$jobs" libz.a
    emmake make install
}
if ! have_zlib; then
    say "building zlib"
    step zlib build_zlib
fi

# --- libpng -----------------------------------------------------------------
# Emscripten's toolchain file searches only its sysroot: the prefix joins
# CMAKE_FIND_ROOT_PATH so that find_package(ZLIB) sees our zlib. Emscripten
# says CMAKE_SYSTEM_PROCESSOR=x86, which would turn on libpng's SSE code.
build_libpng() {
    emcmake cmake -S "$work/libpng" -B "$work/libpng-build" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DZLIB_ROOT="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF
    cmake --build "$work/libpng-build" -j"$jobs"
    cmake --install "$work/libpng-build"
}
if ! have_png; then
    say "building libpng"
    step libpng build_libpng
fi

# What was built, for the record.
{
    echo "emcc: $(emcc --version | head -1)"
    for d in "$work"/*.dsc; do basename "$d" .dsc; done
} >"$prefix/VERSIONS"
rm -rf "$work"
say "done: $(tr '\n' ' ' <"$prefix/VERSIONS")"
