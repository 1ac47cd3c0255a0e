#!/bin/bash
# Builds the file readers' tests and fuzz harnesses as 32-bit x86 programs
# with AddressSanitizer and UndefinedBehaviorSanitizer, and runs them: where
# a size_t is 32 bits, offsets and sizes read from a file wrap where they do
# not on a 64-bit build.
#   bash scripts/build-m32.sh
# Installs what is missing (g++-multilib with the 32-bit sanitizer runtimes,
# the i386 architecture and its libpng, zlib and GoogleTest), builds the
# native assetgen and imgconv in build-m32/host, then in build-m32/ (with
# cmake/toolchain-i686-linux-gnu.cmake, on the recording platform, which
# needs no window system) the test programs of core, image, render, the
# model, the settings, demo and font readers, and runs them through ctest;
# then the fuzz harnesses, built the same way with clang, for FUZZ_SECONDS
# each (default 5), one test each. Ends with the line
#   build-m32: TOTAL tests, FAILED failed
# and exits 0 when everything built and nothing failed. JOBS sets the
# parallelism (default: the processors, at most 8).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-m32
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
seconds=${FUZZ_SECONDS:-5}

say() { echo "build-m32: $*"; }
finish() {
    echo "build-m32: $1 tests, $2 failed"
    exit "$3"
}
step() {
    local name=$1
    shift
    if ! "$@" >"$build/logs/$name.log" 2>&1; then
        say "$name failed:"
        tail -40 "$build/logs/$name.log"
        finish 0 0 1
    fi
}

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The host's side (assetgen, imgconv, clang with its i386 runtimes in
# libclang-rt) and the target's. Each i386 -dev package needs its amd64 twin
# at the same version, so all come from one apt-get call.
packages="cmake make g++ python3 libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev clang libclang-rt-14-dev g++-multilib
  libpng-dev:i386 zlib1g-dev:i386 libgtest-dev:i386"
missing=()
for p in $packages; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386 || exit 1
    fi
    "${sudo[@]}" apt-get update -qq || exit 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null ||
        { say "could not install ${missing[*]}"; exit 1; }
fi

mkdir -p "$build/logs"
common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANDLES_BENCH=OFF -DCANDLES_EXAMPLES=OFF
    -DCANDLES_INSTALL=OFF)
step host-configure cmake -S "$root" -B "$build/host" "${common[@]}" -DCANDLES_PLATFORM=none \
    -DCANDLES_TESTS=OFF
step host-build cmake --build "$build/host" -j"$jobs" --target assetgen imgconv
# /usr/bin/env as the emulator turns on imgconv_same_bytes: the 32-bit
# imgconv writes what the native one does, byte for byte.
step configure cmake -S "$root" -B "$build" "${common[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-linux-gnu.cmake" \
    -DCANDLES_PLATFORM=fake -DCANDLES_SANITIZE=ON -DCANDLES_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/env \
    -DCANDLES_HOST_ASSETGEN="$build/host/bin/assetgen" \
    -DCANDLES_HOST_IMGCONV="$build/host/bin/imgconv"
programs="core_tests image_tests render_tests model_tests shell_tests interaction_tests"
say "building $programs"
step build cmake --build "$build" -j"$jobs" --target $programs imgconv

# The programs built, and imgconv's own two; the tree's other tests (those
# of programs not built here, and the scripts') are the 64-bit builds'.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
log=$build/logs/ctest.log
bash "$root/scripts/ctest-retry.sh" "$build" -j"$jobs" \
    -E '_NOT_BUILT$|^(layering|ctest_retry|reference_.*|e2e_.*|example_.*|package_.*|run_elsewhere_.*|version_candles)$' \
    2>&1 | tee "$log"
line=$(grep -a -E '^ctest-retry: [0-9]+ tests, [0-9]+ failed' "$log" | tail -1)
if [ -z "$line" ]; then
    say "ctest gave no summary"
    finish 0 0 1
fi
total=$(echo "$line" | sed -E 's/^ctest-retry: ([0-9]+) tests, ([0-9]+) failed.*/\1/')
bad=$(echo "$line" | sed -E 's/^ctest-retry: ([0-9]+) tests, ([0-9]+) failed.*/\2/')

# The fuzz harnesses' smoke run, each harness one test.
say "fuzz harnesses, ${seconds}s each"
fuzzlog=$build/logs/fuzz.log
(cd "$root" && FUZZ_M32=1 FUZZ_JOBS=$jobs FUZZ_HOST_ASSETGEN="$build/host/bin/assetgen" \
    bash fuzz/smoke.sh "$build/fuzz" "$seconds") >"$fuzzlog" 2>&1
ran=$(grep -c -E '^fuzz_[a-z0-9]+: [0-9]+s$' "$fuzzlog")
found=$(grep -c -E '^fuzz_[a-z0-9]+: finding' "$fuzzlog")
cat "$fuzzlog"
if [ "$ran" -eq 0 ]; then
    say "the fuzz harnesses did not run"
    bad=$((bad + 1))
fi
total=$((total + ran))
bad=$((bad + found))
[ "$bad" -eq 0 ] && status=0 || status=1
finish "$total" "$bad" $status
