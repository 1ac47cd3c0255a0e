#!/bin/bash
# Builds the image fuzz harnesses with clang (ASan + UBSan) in BUILD_DIR and
# runs each for SECONDS, seeded with files the writers make. Exits non-zero
# on a finding; the crashing input is left in BUILD_DIR/fuzz-findings.
#   bash fuzz/smoke.sh BUILD_DIR SECONDS_PER_HARNESS
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS_PER_HARNESS" >&2
  exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$build"
log="$build/fuzz-build.log"
kinds="dds png tga bmp pcx"
targets="fuzz_seeds"
for kind in $kinds; do targets="$targets fuzz_$kind"; done
if ! { CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
         -DCANDLES_FUZZ=ON -DCANDLES_SANITIZE=ON -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF &&
       cmake --build "$build" -j8 --target $targets; } >"$log" 2>&1; then
  echo "fuzz smoke: building the harnesses failed:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi

seeds="$build/fuzz-seeds"
findings="$build/fuzz-findings"
rm -rf "$seeds"
mkdir -p "$findings"
"$build/bin/fuzz_seeds" "$seeds"

status=0
for kind in $kinds; do
  corpus="$build/fuzz-corpus/$kind"
  mkdir -p "$corpus"
  echo "fuzz_$kind: ${seconds}s"
  if ! "$build/bin/fuzz_$kind" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$kind-" -print_final_stats=0 "$corpus" "$seeds/$kind" \
      >"$build/fuzz_$kind.log" 2>&1; then
    echo "fuzz_$kind: finding; see $build/fuzz_$kind.log and $findings" >&2
    tail -n 40 "$build/fuzz_$kind.log" >&2
    status=1
  fi
done
exit $status
