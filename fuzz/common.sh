# Sourced by smoke.sh and long.sh: the harnesses, their build with their
# seeds, and the libFuzzer options every run shares.

# One harness per file format the framework reads.
FUZZ_HARNESSES="dds png tga bmp pcx model font shader settings demo"

# Inputs up to 64 KiB, so that the decompression paths see inputs large
# enough to matter; any single allocation past 128 MiB is a finding, since
# the image harnesses hold images to 64 MiB and the other readers allocate
# by what their file holds.
FUZZ_OPTIONS=(-max_len=65536 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=128)

# fuzz_build ROOT BUILD_DIR: configures and builds the harnesses with clang
# (ASan + UBSan) and writes their seeds to BUILD_DIR/fuzz-seeds/NAME. The
# build's output goes to BUILD_DIR/fuzz-build.log, shown on failure. With
# FUZZ_M32=1 the harnesses are 32-bit x86 (clang -m32, Debian's i386
# libraries, which scripts/build-m32.sh installs) on the recording platform,
# the assets made by the native assetgen FUZZ_HOST_ASSETGEN, or one built in
# BUILD_DIR/host. FUZZ_JOBS sets the builds' parallelism (default: the
# processors, at most 8).
fuzz_build() {
  local root=$1 build=$2 targets="fuzz_seeds" name extra=() jobs=${FUZZ_JOBS:-$(nproc)}
  [ "$jobs" -gt 8 ] && jobs=8
  for name in $FUZZ_HARNESSES; do targets="$targets fuzz_$name"; done
  mkdir -p "$build"
  local assetgen=${FUZZ_HOST_ASSETGEN:-$build/host/bin/assetgen}
  if [ "${FUZZ_M32:-0}" = 1 ]; then
    extra=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-linux-gnu.cmake"
      -DCANDLES_PLATFORM=fake -DCANDLES_EXAMPLES=OFF -DCANDLES_INSTALL=OFF
      -DCANDLES_HOST_ASSETGEN="$assetgen")
  fi
  if ! { if [ "${FUZZ_M32:-0}" = 1 ] && [ -z "${FUZZ_HOST_ASSETGEN:-}" ]; then
           cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
             -DCANDLES_PLATFORM=none -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF \
             -DCANDLES_EXAMPLES=OFF -DCANDLES_INSTALL=OFF &&
             cmake --build "$build/host" -j"$jobs" --target assetgen
         fi &&
         cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
           -DCANDLES_FUZZ=ON -DCANDLES_SANITIZE=ON -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF \
           "${extra[@]}" &&
         cmake --build "$build" -j"$jobs" --target $targets; } >"$build/fuzz-build.log" 2>&1
  then
    echo "fuzz: building the harnesses failed:" >&2
    tail -n 40 "$build/fuzz-build.log" >&2
    return 1
  fi
  rm -rf "$build/fuzz-seeds"
  "$build/bin/fuzz_seeds" "$build/fuzz-seeds"
}
