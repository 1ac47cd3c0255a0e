#!/bin/bash
# Runs every fuzz harness at once for MINUTES, each on its own core, growing
# its corpus in CORPUS_DIR/NAME (kept for the next run) and leaving what it
# finds in CORPUS_DIR/findings. Prints one line per harness: executions,
# rate, coverage and findings. Exits non-zero when anything was found.
#   bash fuzz/long.sh MINUTES CORPUS_DIR [BUILD_DIR]     (BUILD_DIR: build-fuzz)
# FUZZ_M32=1 builds and runs the 32-bit x86 harnesses instead (fuzz/common.sh).
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: $0 MINUTES CORPUS_DIR [BUILD_DIR]" >&2
  exit 2
fi
minutes=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
corpora=$(cd "$2" && pwd)
build=${3:-$root/build-fuzz}
. "$root/fuzz/common.sh"

fuzz_build "$root" "$build" || exit 1
findings="$corpora/findings"
mkdir -p "$findings"
echo "fuzz: $(echo $FUZZ_HARNESSES | wc -w) harnesses for $minutes min; corpora in $corpora"

for name in $FUZZ_HARNESSES; do
  mkdir -p "$corpora/$name"
  "$build/bin/fuzz_$name" "${FUZZ_OPTIONS[@]}" -max_total_time=$((minutes * 60)) \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 \
    "$corpora/$name" "$build/fuzz-seeds/$name" >"$corpora/$name.log" 2>&1 &
done
wait || true

status=0
for name in $FUZZ_HARNESSES; do
  log="$corpora/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # A run that stopped on a finding prints no statistics: its last status line.
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  seconds=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  found=$(find "$findings" -name "$name-*" | wc -l)
  [ "$found" -eq 0 ] || status=1
  printf 'fuzz_%-9s %12s executions  %7s/s  coverage %5s  findings %s\n' \
    "$name" "${runs:-?}" "${seconds:-?}" "${cov:-?}" "$found"
done
exit $status
