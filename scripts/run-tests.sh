#!/bin/bash
# Installs what is missing, builds and runs every test: once in build/
# (optimised), once in build-win64/ cross-built for Windows and run under
# Wine (scripts/build-windows.sh; CANDLES_WINDOWS_I686=1 adds build-win32/),
# the file readers' tests 32-bit in build-m32/ (scripts/build-m32.sh),
# the browser build in build-web/ (scripts/build-web.sh),
# once in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz smoke run. Tests run under
# xvfb-run when there is no display, through scripts/ctest-retry.sh. Ends
# with "N passed, N failed". Each build's output goes to build.log inside
# its build folder, so the tree is left as it was found. JOBS sets every
# build's and ctest run's parallelism (default: the processors, at most 8).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
passed=0
failed=0
status=0

bash "$root/scripts/setup.sh" || exit 1

# Runs a command that ends its output with the line "PREFIX: TOTAL tests,
# FAILED failed" and adds those counts to the totals; a command that fails or
# never prints the line fails the run.
run_counted() {
    local prefix=$1 out line rc
    shift
    out=$(mktemp)
    "$@" | tee "$out"
    rc=${PIPESTATUS[0]}
    line=$(grep -a -E "^$prefix: [0-9]+ tests, [0-9]+ failed" "$out" | tail -1)
    rm -f "$out"
    if [ -n "$line" ]; then
        local total bad
        total=$(echo "$line" | sed -E 's/^[^:]*: ([0-9]+) tests, ([0-9]+) failed.*/\1/')
        bad=$(echo "$line" | sed -E 's/^[^:]*: ([0-9]+) tests, ([0-9]+) failed.*/\2/')
        passed=$((passed + total - bad))
        failed=$((failed + bad))
    fi
    [ "$rc" -eq 0 ] && [ -n "$line" ] || status=1
}

# ctest in one build folder; a test whose only fault is LeakSanitizer's
# tracer crashing is run once more (scripts/ctest-retry.sh).
run_ctest() {
    run_counted ctest-retry bash "$root/scripts/ctest-retry.sh" "$1" -j"$jobs"
}

build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$root/$dir" "$@" >/dev/null &&
        cmake --build "$root/$dir" -j"$jobs" >"$root/$dir/build.log" 2>&1 ||
        { echo "build in $dir failed:"; tail -50 "$root/$dir/build.log"; status=1; return 1; }
}

if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
    run_ctest "$root/build"
fi

# The Windows build, which installs what it needs itself. The 32-bit one
# needs the i386 architecture and 32-bit Wine, so it runs only when asked.
windows_archs=x86_64
[ "${CANDLES_WINDOWS_I686:-0}" = 1 ] && windows_archs="x86_64 i686"
for arch in $windows_archs; do
    JOBS=$jobs run_counted "build-windows $arch" bash "$root/scripts/build-windows.sh" "$arch"
done

# The file readers' tests and fuzz harnesses built for 32-bit x86 with the
# sanitizers (scripts/build-m32.sh, which installs what it needs itself).
JOBS=$jobs run_counted build-m32 bash "$root/scripts/build-m32.sh"

# The browser build (scripts/build-web.sh, which installs what it needs
# itself): the unit tests under node, the pages in headless Chromium.
JOBS=$jobs run_counted build-web bash "$root/scripts/build-web.sh"

# intercept_tls_get_addr=0: gcc 12's LeakSanitizer reads a bogus dynamic-TLS
# range off the main thread after Mesa's libraries have used theirs, and its
# tracer dies at exit ("Tracer caught signal 11", seen every time for the
# spinner with four processors); without it the dynamic TLS is not scanned,
# which can only add reports, never hide one.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
if build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANDLES_SANITIZE=ON -DCANDLES_BENCH=OFF; then
    run_ctest "$root/build-asan"
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

if [ -f "$root/fuzz/smoke.sh" ]; then
    (cd "$root" && FUZZ_JOBS=$jobs bash fuzz/smoke.sh build-fuzz 10) || { echo "fuzz smoke run failed"; status=1; }
fi

echo "$passed passed, $failed failed"
exit $status
