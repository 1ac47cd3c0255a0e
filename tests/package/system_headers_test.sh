#!/bin/bash
# Every header of the framework beside the system's headers that a program
# already includes: each one compiled with a system header before it and
# after it, and a program on <GL/gl.h> calling candles::glClear.
#   system_headers_test.sh CXX INCLUDE WORK SYSTEM...
# INCLUDE holds candles/ (an installed prefix's include/ or the source tree,
# whose *_internal.h stay out). Each SYSTEM is a list of words, -D flags and
# headers, such as "GL/gl.h" or "-DNOMINMAX windows.h". Ends with
#   system headers: N compiled, N failed
set -u
cxx=$1
include=$2
work=$3
shift 3
mkdir -p "$work"

headers=$(cd "$include" && find -L candles -name '*.h' ! -name '*_internal.h' | sort)
[ "$(wc -l <<<"$headers")" -gt 30 ] || { echo "FAIL: only $(wc -l <<<"$headers") headers in $include"; exit 1; }

# The unit for one header and one system: the flags on the first line, the
# source after it.
units=$work/units
rm -rf "$units"
mkdir -p "$units"
n=0
for system in "$@"; do
    flags= includes=
    for word in $system; do
        case $word in
        -D*) flags="$flags $word" ;;
        *) includes="$includes#include <$word>"$'\n' ;;
        esac
    done
    for header in $headers; do
        for order in before after; do
            n=$((n + 1))
            {
                echo "$flags"
                echo "// $system $order <$header>"
                [ $order = before ] && printf '%s' "$includes"
                echo "#include <$header>"
                [ $order = after ] && printf '%s' "$includes"
            } >"$units/$n"
        done
    done
    case " $system " in
    *" GL/gl.h "*)
        for order in before after; do
            n=$((n + 1))
            {
                echo "$flags"
                echo "// $system $order <candles/render/gl_api.h>, calling candles::glClear"
                [ $order = before ] && printf '%s' "$includes"
                echo "#include <candles/render/gl_api.h>"
                [ $order = after ] && printf '%s' "$includes"
                echo "void clearFrame() { if (candles::glClear) candles::glClear(GL_COLOR_BUFFER_BIT); }"
            } >"$units/$n"
        done
        ;;
    esac
done

compile() {
    local unit=$1 flags
    flags=$(head -1 "$unit")
    # shellcheck disable=SC2086
    tail -n +2 "$unit" | "$cxx" -std=c++17 -Wall -Wextra -Werror -fsyntax-only $flags \
        -I"$include" -x c++ - >"$unit.log" 2>&1 || { sed -n 2p "$unit"; head -20 "$unit.log"; exit 1; }
}
export -f compile
export cxx include
failures=$(find "$units" -type f ! -name '*.log' | xargs -P "${JOBS:-4}" -I{} bash -c 'compile {}')
failed=$(grep -c '^// ' <<<"$failures")
[ -n "$failures" ] && echo "$failures"
echo "system headers: $n compiled, $failed failed"
[ "$failed" -eq 0 ]
