#!/bin/bash
# Installs what is missing, builds and runs every test: once in build/
# (optimised), once in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz smoke run. Tests run under
# xvfb-run when there is no display. Ends with "N passed, N failed".
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
passed=0
failed=0
status=0

bash "$root/scripts/setup.sh" || exit 1

run_ctest() {
    local dir=$1 out rcfile rc
    out=$(mktemp)
    rcfile=$(mktemp)
    # ctest's own status: xvfb-run's can also reflect its clean-up.
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" \
            bash -c 'ctest --test-dir "$1" --output-on-failure -j8; echo $? >"$2"' ctest "$dir" "$rcfile" 2>&1 | tee "$out"
    else
        bash -c 'ctest --test-dir "$1" --output-on-failure -j8; echo $? >"$2"' ctest "$dir" "$rcfile" 2>&1 | tee "$out"
    fi
    rc=$(cat "$rcfile")
    rm -f "$rcfile"
    [ -n "$rc" ] || rc=1
    local line
    line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -1)
    rm -f "$out"
    if [ -n "$line" ]; then
        local bad total
        bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
        total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
        passed=$((passed + total - bad))
        failed=$((failed + bad))
    fi
    [ "$rc" -eq 0 ] && [ -n "$line" ] || status=1
}

build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$root/$dir" "$@" >/dev/null &&
        cmake --build "$root/$dir" -j"$jobs" >"$root/$dir.log" 2>&1 ||
        { echo "build in $dir failed:"; tail -50 "$root/$dir.log"; status=1; return 1; }
}

if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
    run_ctest "$root/build"
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
if build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANDLES_SANITIZE=ON -DCANDLES_BENCH=OFF; then
    run_ctest "$root/build-asan"
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

if [ -f "$root/fuzz/smoke.sh" ]; then
    (cd "$root" && bash fuzz/smoke.sh build-fuzz 10) || { echo "fuzz smoke run failed"; status=1; }
fi

echo "$passed passed, $failed failed"
exit $status
