#!/bin/bash
# A program of one's own beside each installed header: its file-scope
# loaded, keys, app, settings, fullscreen, Image, String and an enum with
# Nearest and None compile and link with every header of the prefix, built
# with pkg-config's flags alone, which name no folder inside include/.
#   own_names_test.sh BUILD WORK
set -u
build=$1
work=$2
prefix=$work/prefix
here=$(cd "$(dirname "$0")" && pwd)
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")

fail() { echo "FAIL: $*"; exit 1; }

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
cflags=$(pkg-config --cflags candles-scene candles-framework) || fail "pkg-config"
own=
for flag in $cflags; do
    case $flag in
    -I*)
        folder=$(realpath -m "${flag#-I}")
        case $folder in
        "$(realpath "$prefix")"/include) own=yes ;;
        "$(realpath "$prefix")"/*) fail "an include folder other than P/include: $flag" ;;
        esac
        ;;
    esac
done
[ -n "$own" ] || fail "no -I for $prefix/include in: $cflags"

mkdir -p "$work/own-names"
count=0
while IFS= read -r header; do
    name=${header#"$prefix/include/"}
    # shellcheck disable=SC2086
    "$cxx" -std=c++17 -Wall -Werror -DHEADER="<$name>" $cflags "$here/own_names.cpp" \
        -o "$work/own-names/program" >"$work/own-names/log" 2>&1 ||
        { cat "$work/own-names/log"; fail "a program's own names collide with <$name>"; }
    "$work/own-names/program" || fail "the program beside <$name> ran wrong"
    count=$((count + 1))
done < <(find "$prefix/include/candles" -name '*.h' | sort)
[ "$count" -gt 30 ] || fail "only $count installed headers found"
echo "$count headers"
