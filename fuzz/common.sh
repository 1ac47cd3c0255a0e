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
# build's output goes to BUILD_DIR/fuzz-build.log, shown on failure.
fuzz_build() {
  local root=$1 build=$2 targets="fuzz_seeds" name
  for name in $FUZZ_HARNESSES; do targets="$targets fuzz_$name"; done
  mkdir -p "$build"
  if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
           -DCANDLES_FUZZ=ON -DCANDLES_SANITIZE=ON -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF &&
         cmake --build "$build" -j"${FUZZ_JOBS:-8}" --target $targets; } >"$build/fuzz-build.log" 2>&1
  then
    echo "fuzz: building the harnesses failed:" >&2
    tail -n 40 "$build/fuzz-build.log" >&2
    return 1
  fi
  rm -rf "$build/fuzz-seeds"
  "$build/bin/fuzz_seeds" "$build/fuzz-seeds"
}
