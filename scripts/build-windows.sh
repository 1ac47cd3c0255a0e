#!/bin/bash
# Cross-builds the Windows programs with mingw-w64 and runs their tests under
# Wine on a virtual X server:
#   bash scripts/build-windows.sh [x86_64|i686]      (default x86_64)
# Installs what is missing (mingw-w64, Wine, the target's zlib; for i686 the
# i386 architecture and 32-bit Wine), cross-builds libpng from Debian's
# libpng1.6 source package and GoogleTest from /usr/src/googletest into
# BUILD/deps, builds the host's asset generator and imgconv in BUILD/host,
# then the tree into BUILD = build-win64/ (or build-win32/): bin/candles.exe
# and bin/imgconv.exe beside the shaders, Models/ and Textures/. `cpack` in
# BUILD then makes candles-<version>-win64.zip (or -win32).
# The tests run through ctest with a throw-away Wine prefix and home folder.
# Ends with the line
#   build-windows ARCH: TOTAL tests, FAILED failed
# and exits 0 when everything built and no test failed. JOBS sets the build's
# and the tests' parallelism (default: the processors, at most 8).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x86_64}
case "$arch" in
x86_64) bits=64 ;;
i686) bits=32 ;;
*)
    echo "usage: scripts/build-windows.sh [x86_64|i686]" >&2
    exit 2
    ;;
esac
triple=$arch-w64-mingw32
build=$root/build-win$bits
deps=$build/deps
toolchain=$root/cmake/toolchain-$triple.cmake
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

say() { echo "build-windows: $*"; }
finish() {
    echo "build-windows $arch: $1 tests, $2 failed"
    exit "$3"
}
# A step's output goes to a log in the build folder; shown when it fails.
step() {
    local name=$1
    shift
    local log=$build/logs/$name.log
    if ! "$@" >"$log" 2>&1; then
        say "$name failed:"
        tail -40 "$log"
        finish 0 0 1
    fi
}

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
apt_install() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "$@" >/dev/null
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# What the build and the tests need. The host's asset generator needs
# FreeType and the font; nothing of FreeType goes into the Windows programs.
mingw=mingw-w64-${arch//_/-}
packages="cmake make g++ dpkg-dev xvfb xauth wine wine64 libz-mingw-w64-dev googletest unzip
  gcc-$mingw-posix g++-$mingw-posix libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core"
if [ "$arch" = i686 ]; then
    # 32-bit Wine, with the i386 OpenGL driver the demo renders through.
    packages="$packages wine32:i386 libgl1:i386 libgl1-mesa-dri:i386"
fi
missing=()
for p in $packages; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    if [ "$arch" = i686 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386 || exit 1
    fi
    "${sudo[@]}" apt-get update -qq || exit 1
    apt_install "${missing[@]}" || { say "could not install ${missing[*]}"; exit 1; }
fi

mkdir -p "$build/logs" "$deps"

# libpng from Debian's source package, patches applied. apt-get source needs
# a deb-src entry: one in a sources file of its own, read alone and removed
# afterwards, so the system's own lists stay as they were.
build_libpng() {
    local work=$build/deps-src
    local list=/etc/apt/sources.list.d/candles-build-windows-src.sources
    rm -rf "$work"
    mkdir -p "$work"
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    local apt_opts=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=-
        -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root)
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" | "${sudo[@]}" tee "$list" >/dev/null || return 1
    local ok=0
    "${sudo[@]}" apt-get update -qq "${apt_opts[@]}" &&
        (cd "$work" && apt-get source -qq --download-only "${apt_opts[@]}" libpng1.6) || ok=1
    "${sudo[@]}" rm -f "$list"
    [ $ok -eq 0 ] || return 1
    (cd "$work" && dpkg-source -x ./libpng1.6_*.dsc libpng) &&
        cmake -S "$work/libpng" -B "$work/libpng-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" \
            -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF &&
        cmake --build "$work/libpng-build" -j"$jobs" &&
        cmake --install "$work/libpng-build" &&
        rm -rf "$work"
}

build_googletest() {
    local work=$build/deps-src/googletest-build
    cmake -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" &&
        cmake --build "$work" -j"$jobs" &&
        cmake --install "$work" &&
        rm -rf "$work"
}

# The host's assetgen, which makes the assets, and imgconv, whose files the
# Windows one must match: no platform, no tests.
build_host_tools() {
    cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANDLES_PLATFORM=none \
        -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF -DCANDLES_EXAMPLES=OFF -DCANDLES_INSTALL=OFF &&
        cmake --build "$build/host" -j"$jobs" --target assetgen imgconv
}

configure() {
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$deps" \
        -DCANDLES_HOST_ASSETGEN="$build/host/bin/assetgen" \
        -DCANDLES_HOST_IMGCONV="$build/host/bin/imgconv"
}

[ -f "$deps/lib/libpng16.a" ] || { say "building libpng for $triple"; step libpng build_libpng; }
[ -d "$deps/lib/cmake/GTest" ] || { say "building GoogleTest for $triple"; step googletest build_googletest; }
step host-tools build_host_tools
step configure configure
say "building in ${build#"$root"/}"
step build cmake --build "$build" -j"$jobs"

# The tests: a fresh prefix started (wineboot, then wait for it to settle,
# or the first program finds no pixel formats) and its server kept up
# between tests; the prefix's desktop and documents lead into the throw-away
# home, never the user's.
run_tests() {
    local temp
    temp=$(mktemp -d)
    export HOME=$temp/home WINEPREFIX=$temp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ "$arch" = i686 ] && export WINEARCH=win32
    mkdir -p "$HOME"
    wineboot -i >"$build/logs/wineboot.log" 2>&1
    wineserver -w
    wineserver -p
    # The first program starts the prefix's services, which keep the
    # standard output they were given: not ctest's pipe, which would then
    # never close.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    ctest --test-dir "$build" -j"$jobs" --output-on-failure
    local rc=$?
    # Now and then Wine's loader gives up before a test program starts: the
    # test fails at once without a byte of output, not even googletest's
    # first line. Those tests, and only those, run once more; how many ran
    # again and how many of them failed again goes to logs/rerun.
    local failed=$build/Testing/Temporary/LastTestsFailed.log entry name again still
    rm -f "$build/logs/rerun"
    if [ "$rc" -ne 0 ] && [ -f "$failed" ]; then
        : >"$temp/retry"
        while IFS= read -r entry; do
            name=${entry#*:}
            if ! awk -v name="$name" '
                $0 ~ ("^[0-9]+/[0-9]+ Test: ") && substr($0, index($0, "Test: ") + 6) == name { inside = 1; next }
                inside && $0 == "<end of output>" { exit }
                inside && output { print }
                inside && $0 == "Output:" { getline; output = 1 }' \
                "$build/Testing/Temporary/LastTest.log" | grep -q .; then
                echo "$entry" >>"$temp/retry"
                echo "build-windows: $name: never started under Wine; running it again"
            fi
        done <"$failed"
        if [ -s "$temp/retry" ]; then
            again=$(wc -l <"$temp/retry")
            cp "$temp/retry" "$failed"
            ctest --test-dir "$build" --rerun-failed --output-on-failure >"$temp/second" 2>&1
            cat "$temp/second"
            still=$(grep -a -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' \
                "$temp/second" | tail -1 | sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/')
            echo "$again ${still:-$again}" >"$build/logs/rerun"
        fi
    fi
    wineserver -k
    wineserver -w
    rm -rf "$temp"
    return $rc
}

log=$build/logs/ctest.log
# The random first display number keeps two runs started at once apart.
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
        bash -c "$(declare -p build arch jobs); $(declare -f run_tests); run_tests" 2>&1 | tee "$log"
else
    run_tests 2>&1 | tee "$log"
fi

summary=$(grep -a -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | head -1)
if [ -z "$summary" ]; then
    say "ctest gave no summary"
    finish 0 0 1
fi
total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
if [ -f "$build/logs/rerun" ]; then
    read -r again still <"$build/logs/rerun"
    say "$again tests that never started ran again; $still of them failed again"
    bad=$((bad - again + still))
fi
[ "$bad" -eq 0 ] && status=0 || status=1
finish "$total" "$bad" $status
