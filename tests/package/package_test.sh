#!/bin/bash
# The framework as others take it. Usage: package_test.sh CASE SOURCE BUILD WORK
#   install      cmake --install BUILD --prefix WORK/prefix lays out the package,
#                with forwarders at the headers' earlier paths
#   find-package each installed example configured and built out of the tree
#                against the prefix with find_package, run from elsewhere and
#                its frames checked; the installed demo run from elsewhere
#   relocated    the example built against a prefix that is then moved away,
#                with no data folder anywhere: the framework's own font still
#                draws its frame-rate counter; the installed demo copied out
#                of its prefix says once that it has no data folder
#   pkg-config   a program on candles-image alone, built with pkg-config and
#                run; one on candles-framework links and runs
#   subdir       an outer project with add_subdirectory(SOURCE) links
#                candles::framework
#   deb          cpack -G DEB makes a package with the programs, libraries,
#                headers and data, its copyright file, and its runtime
#                dependencies declared
set -u
case=$1
source=$2
build=$3
work=$4
prefix=$work/prefix
here=$(cd "$(dirname "$0")" && pwd)
examples="spinner postprocess imageviewer particles flythrough"
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

fail() { echo "FAIL: $*"; exit 1; }
run() { "$@" >"$work/$case.log" 2>&1 || { cat "$work/$case.log"; fail "$*"; }; }

mkdir -p "$work"
case $case in
install)
    rm -rf "$prefix"
    run cmake --install "$build" --prefix "$prefix"
    for f in bin/candles bin/imgconv lib/libcandles_core.a lib/libcandles_image.a \
        lib/libcandles_render.a lib/libcandles_platform_sdl.a lib/libcandles_framework.a \
        include/candles/framework/gl_application.h include/candles/image/image.h \
        include/candles/framework/shell.h include/candles/core/asset_path.h \
        lib/cmake/candles/candlesConfig.cmake lib/cmake/candles/candlesConfigVersion.cmake \
        lib/pkgconfig/candles-image.pc lib/pkgconfig/candles-framework.pc \
        share/candles/lighting.shd share/candles/GaussianBlur.shd share/candles/Models/Candle.omdl \
        share/candles/Models/CandleOccluder.omdl \
        share/candles/Textures/Particle.png share/candles/Textures/Fonts/Future.font \
        share/candles/Textures/Fonts/Future.dds share/doc/candles/framework.md \
        share/doc/candles/reference.md share/doc/candles/architecture.md \
        share/doc/candles/benchmarks.md share/doc/candles/README.md share/doc/candles/LICENSE; do
        [ -f "$prefix/$f" ] || fail "not installed: $f"
    done
    for example in $examples; do
        [ -f "$prefix/share/doc/candles/examples/$example/CMakeLists.txt" ] ||
            fail "the example $example is not installed"
    done
    [ -z "$(find "$prefix/include" -name '*_internal.h')" ] || fail "internal headers installed"
    # The headers' earlier paths forward to the new ones.
    for moved in shell/shell.h:framework/shell.h shell/keys.h:platform/keys.h \
        interaction/overlay.h:framework/overlay.h render/gl_application.h:framework/gl_application.h; do
        [ "$(cat "$prefix/include/candles/${moved%%:*}" 2>/dev/null)" = "#include <candles/${moved#*:}>" ] ||
            fail "no forwarder at include/candles/${moved%%:*}"
    done
    "$prefix/bin/candles" --version | grep -qx 'candles 0.1.0' || fail "installed candles --version"
    ;;
find-package)
    # Each example as installed, configured and built on its own against the
    # prefix with find_package and run from elsewhere, outside the prefix,
    # with no data folder: its files are beside it and the font is the
    # framework's own. The installed demo finds its data beside its bin/.
    for example in $examples; do
        rm -rf "$work/$example"
        run cmake -S "$prefix/share/doc/candles/examples/$example" -B "$work/$example" \
            -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$type"
        run cmake --build "$work/$example" -j4
        env -u CANDLES_DATA_DIR bash "$source/tests/examples/example_test.sh" \
            "$example" "$work/$example/$example" "$prefix/bin/imgconv" ||
            fail "the example $example built against the prefix"
    done
    env -u CANDLES_DATA_DIR bash "$here/run_program.sh" spinner "$work/spinner/spinner" ||
        fail "the example built against the prefix, in a window"
    CANDLES_DATA_DIR= bash "$here/run_program.sh" candles "$prefix/bin/candles" ||
        fail "the installed demo"
    ;;
relocated)
    top=$work/relocated
    from=$top/from
    rm -rf "$top"
    run cmake --install "$build" --prefix "$from"
    run cmake -S "$source/examples/spinner" -B "$top/spinner" -DCMAKE_PREFIX_PATH="$from" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$type"
    run cmake --build "$top/spinner"
    # Moved, its data folder (font files included) gone: nothing on disk holds
    # the font now, and the data folder named is nowhere.
    mv "$from" "$top/to"
    rm -rf "$top/to/share/candles"
    export CANDLES_DATA_DIR=$from/share/candles
    bash "$here/run_program.sh" spinner "$top/spinner/spinner" >"$top/spinner.log" 2>&1 ||
        { cat "$top/spinner.log"; fail "the example built against the moved prefix"; }

    mkdir -p "$top/lone"
    cp "$top/to/bin/candles" "$top/lone/"
    (cd "$top/lone" && XDG_CONFIG_HOME=$top/config timeout 120 ./candles --frames 3 >log 2>&1)
    rc=$?
    [ $rc -ne 0 ] && [ $rc -ne 124 ] || { cat "$top/lone/log"; fail "the demo without its data: status $rc"; }
    said=$(grep -c "^candles: no data folder: tried $CANDLES_DATA_DIR; set CANDLES_DATA_DIR" "$top/lone/log")
    [ "$said" = 1 ] || { cat "$top/lone/log"; fail "the missing data folder was said $said times"; }
    # The model, the first file it loads, stops it.
    grep -q '^candles: Couldn.t load "../Models/Candle.omdl": not found in' "$top/lone/log" ||
        { cat "$top/lone/log"; fail "no line for the missing model"; }
    ;;
pkg-config)
    export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
    # shellcheck disable=SC2046
    run "$cxx" -std=c++17 "$here/image_only.cpp" -o "$work/image_only" $(pkg-config --cflags --libs candles-image)
    "$work/image_only" "$source/examples/spinner/spinner.png" | grep -qx '128 x 128' || fail "image_only"
    flags=$(pkg-config --cflags --libs candles-framework) || fail "pkg-config candles-framework"
    for f in -lcandles_framework -lcandles_platform_sdl -lcandles_core -lSDL2 -lpng16; do
        [[ " $flags " == *" $f "* ]] || fail "candles-framework lacks $f: $flags"
    done
    [ "$(pkg-config --modversion candles-image)" = 0.1.0 ] || fail "version"
    # shellcheck disable=SC2086
    run "$cxx" -std=c++17 "$here/subdir/consumer.cpp" -o "$work/consumer" $flags
    [ "$("$work/consumer" --version)" = "consumer 1.2.3" ] || fail "a framework program linked by pkg-config"
    ;;
subdir)
    rm -rf "$work/subdir"
    run cmake -S "$here/subdir" -B "$work/subdir" -DCANDLES_SOURCE_DIR="$source" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$type"
    run cmake --build "$work/subdir" --target consumer -j4
    [ "$("$work/subdir/consumer" --version)" = "consumer 1.2.3" ] || fail "consumer --version"
    [ ! -e "$work/subdir/bin" ] && [ ! -e "$work/subdir/Models" ] || fail "wrote into the outer build folder"
    ;;
deb)
    rm -rf "$work/deb"
    run cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb"
    deb=$(ls "$work"/deb/candles_0.1.0_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "no .deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in libsdl2-2.0-0 libpng16-16 zlib1g libgl1; do
        [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
    done
    contents=$(dpkg-deb -c "$deb")
    installed=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
    for f in bin/candles bin/imgconv lib/libcandles_framework.a include/candles/framework/gl_application.h \
        lib/cmake/candles/candlesConfig.cmake share/candles/Textures/Fonts/Future.dds; do
        grep -q " \.$installed/$f\$" <<<"$contents" || fail "the package lacks $installed/$f"
    done
    grep -q ' \./usr/share/doc/candles/copyright$' <<<"$contents" ||
        fail "the package lacks /usr/share/doc/candles/copyright"
    dpkg-deb -x "$deb" "$work/deb/root"
    [ "$("$work/deb/root$installed/bin/imgconv" --version)" = "imgconv 0.1.0" ] || fail "packaged imgconv"
    copyright=$work/deb/root/usr/share/doc/candles/copyright
    grep -q '^Copyright (C) 2026 the candles authors$' "$copyright" &&
        grep -q '3. This notice may not be removed or altered from any source distribution.' "$copyright" ||
        fail "the copyright file is not the zlib licence: $(cat "$copyright")"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
