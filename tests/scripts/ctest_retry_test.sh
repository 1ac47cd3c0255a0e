#!/bin/bash
# scripts/ctest-retry.sh on a small ctest project of its own: a test whose
# only fault is a LeakSanitizer tracer crash passes on its second run, while
# a leak report, a tracer crash beside a leak report and a tracer crash that
# comes back both stay failures.
#   ctest_retry_test.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out.txt"; exit 1; }

# Each fake test prints what its file says on its first run, then on later runs
# what its .again file says (nothing means a pass).
mkdir -p "$work/src" "$work/state"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(retry NONE)
enable_testing()
foreach(t pass tracer_once tracer_twice leak tracer_and_leak)
  add_test(NAME \${t} COMMAND bash $work/fake.sh \${t})
endforeach()
CMAKE
cat >"$work/fake.sh" <<'FAKE'
state=$(dirname "$0")/state/$1
if [ -f "$state" ]; then text=$(cat "$state.again" 2>/dev/null); else text=$(cat "$state.first" 2>/dev/null); fi
touch "$state"
[ -z "$text" ] && exit 0
echo "$text"
exit 1
FAKE
tracer='Tracer caught signal 11: addr=0x9e0 pc=0x7f499b8e80f0 sp=0x7f498a7ffd10
==19278==LeakSanitizer has encountered a fatal error.'
leak='==7==ERROR: LeakSanitizer: detected memory leaks
SUMMARY: AddressSanitizer: 16 byte(s) leaked in 1 allocation(s).'
echo "$tracer" >"$work/state/tracer_once.first"
echo "$tracer" >"$work/state/tracer_twice.first"
echo "$tracer" >"$work/state/tracer_twice.again"
echo "$leak" >"$work/state/leak.first"
printf '%s\n%s\n' "$tracer" "$leak" >"$work/state/tracer_and_leak.first"

cmake -S "$work/src" -B "$work/build" >/dev/null || fail "cmake"
bash "$script" "$work/build" >"$work/out.txt" 2>&1
rc=$?
grep '^ctest-retry' "$work/out.txt"
[ $rc -ne 0 ] || fail "exit status 0 with failures"
grep -qx 'ctest-retry: 5 tests, 3 failed, 2 run again after a tracer crash' "$work/out.txt" ||
    fail "summary line"
for t in tracer_once tracer_twice; do
    grep -q "ctest-retry: $t: LeakSanitizer's tracer crashed" "$work/out.txt" || fail "$t not run again"
done
for t in leak tracer_and_leak pass; do
    grep -q "ctest-retry: $t:" "$work/out.txt" && fail "$t run again"
done

# Only the tracer crash: everything passes in the end.
rm -f "$work/state/"*
echo "$tracer" >"$work/state/tracer_once.first"
bash "$script" "$work/build" >"$work/out.txt" 2>&1 || fail "a lone tracer crash failed the run"
grep -qx 'ctest-retry: 5 tests, 0 failed, 1 run again after a tracer crash' "$work/out.txt" ||
    fail "summary line of the passing run"
echo "PASS"
