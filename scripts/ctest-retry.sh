#!/bin/bash
# Runs ctest in a build folder (under xvfb-run when there is no display) and
# runs once more every test whose only fault was LeakSanitizer's own tracer
# dying at exit ("Tracer caught signal 11"), which happens under heavy load in
# runs that leak nothing: the leak check never ran, so the second run decides.
# A test whose output holds any sanitizer report is never run again, so a
# real leak still fails. Ends with the line
#   ctest-retry: TOTAL tests, FAILED failed, RERUN run again after a tracer crash
# and exits 0 when nothing failed.
#   bash scripts/ctest-retry.sh BUILD_DIR [CTEST_ARGS...]
set -u
dir=$(cd "$1" && pwd) || exit 1
shift
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# ctest's own status and summary: xvfb-run's status can also reflect its clean-up.
run() {
    local log=$1
    shift
    local command=(bash -c 'ctest --test-dir "$1" --output-on-failure "${@:3}"; echo $? >"$2"'
        ctest "$dir" "$temp/rc" "$@")
    if [ -z "${DISPLAY:-}" ]; then
        # -a takes the first display number without a lock file, which two
        # runs starting at once can both take; a random first number makes
        # that unlikely where several people test on one machine. Without
        # -noreset the server starts over whenever its last client leaves,
        # and a test connecting just then is refused ("cannot be opened").
        # -ardelay: no autorepeat, so that a key xdotool sends to a loaded
        # program arrives once however late its release comes.
        xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -noreset -ardelay 60000" \
            "${command[@]}" 2>&1 |
            tee "$log"
    else
        "${command[@]}" 2>&1 | tee "$log"
    fi
}

# "TOTAL BAD" from a ctest summary, empty when there is none.
counts() {
    grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1 |
        sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/'
}

# The output of one test in ctest's log of the last run.
output_of() {
    awk -v name="$2" '
        /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); inside = line == name; next }
        inside && index($0, "\"" name "\" end time:") == 1 { inside = 0 }
        inside { print }' "$1"
}

tracer_only() {
    grep -q 'Tracer caught signal' "$1" &&
        ! grep -qE 'detected memory leaks|ERROR: AddressSanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$1"
}

run "$temp/first.txt" "$@"
read -r total bad < <(counts "$temp/first.txt")
if [ -z "${total:-}" ] || [ ! -s "$temp/rc" ]; then
    echo "ctest-retry: no ctest summary"
    exit 1
fi
rerun=0
failed_list=$dir/Testing/Temporary/LastTestsFailed.log
if [ "$bad" -gt 0 ] && [ -f "$failed_list" ]; then
    : >"$temp/retry.log"
    while IFS= read -r entry; do
        name=${entry#*:}
        output_of "$dir/Testing/Temporary/LastTest.log" "$name" >"$temp/test.txt"
        if tracer_only "$temp/test.txt"; then
            echo "$entry" >>"$temp/retry.log"
            echo "ctest-retry: $name: LeakSanitizer's tracer crashed; running it again"
        fi
    done <"$failed_list"
    rerun=$(wc -l <"$temp/retry.log")
    if [ "$rerun" -gt 0 ]; then
        # --rerun-failed takes the list of this file: only the tracer crashes.
        cp "$temp/retry.log" "$failed_list"
        run "$temp/second.txt" --rerun-failed
        read -r _ still < <(counts "$temp/second.txt")
        bad=$((bad - rerun + ${still:-$rerun}))
    fi
fi
echo "ctest-retry: $total tests, $bad failed, $rerun run again after a tracer crash"
[ "$bad" -eq 0 ] && { [ "$(cat "$temp/rc")" -eq 0 ] || [ "$rerun" -gt 0 ]; }
