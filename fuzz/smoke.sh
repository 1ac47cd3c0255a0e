#!/bin/bash
# Builds the fuzz harnesses with clang (ASan + UBSan) in BUILD_DIR and runs
# each for SECONDS, one after the other, seeded with files the project's own
# writers make. Exits non-zero on a finding; the input is left in
# BUILD_DIR/fuzz-findings.
#   bash fuzz/smoke.sh BUILD_DIR SECONDS_PER_HARNESS
# FUZZ_M32=1 builds and runs the 32-bit x86 harnesses instead (fuzz/common.sh).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS_PER_HARNESS" >&2
  exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/fuzz/common.sh"

fuzz_build "$root" "$build" || exit 1
seeds="$build/fuzz-seeds"
findings="$build/fuzz-findings"
mkdir -p "$findings"

status=0
for name in $FUZZ_HARNESSES; do
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz_$name: ${seconds}s"
  if ! "$build/bin/fuzz_$name" "${FUZZ_OPTIONS[@]}" -max_total_time="$seconds" \
      -artifact_prefix="$findings/$name-" -print_final_stats=0 "$corpus" "$seeds/$name" \
      >"$build/fuzz_$name.log" 2>&1; then
    echo "fuzz_$name: finding; see $build/fuzz_$name.log and $findings" >&2
    tail -n 40 "$build/fuzz_$name.log" >&2
    status=1
  fi
done
exit $status
