#!/bin/bash
# The Windows zip as a user takes it: made by cpack, unpacked elsewhere, the
# demo started from another folder draws a frame into a screenshot and
# imgconv reads the packed texture.
#   zip_test.sh EMULATOR BUILD_DIR WORK_DIR
set -u
emulator=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/elsewhere"
(cd "$build" && cpack -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/package/candles-*-win*.zip 2>/dev/null | head -1)
[ -n "$zip" ] || { echo "FAIL: no candles-*-win*.zip in $work/package"; exit 1; }
(cd "$work/unpacked" && unzip -q "$zip") || { echo "FAIL: unzip $zip"; exit 1; }
top=$(ls -d "$work"/unpacked/candles-*/ | head -1)
for f in bin/candles.exe bin/imgconv.exe bin/lighting.shd bin/GaussianBlur.shd \
    Models/Candle.omdl Textures/Particle.png Textures/Fonts/Future.font; do
    [ -f "$top/$f" ] || { echo "FAIL: $f is not in the zip"; exit 1; }
done
cd "$work/elsewhere"
"$emulator" "$top/bin/imgconv.exe" --info "$top/Textures/Particle.png" </dev/null >info.txt 2>&1 ||
    { echo "FAIL: imgconv.exe --info"; cat info.txt; exit 1; }
grep -q "64 x 64, 1 level, Rgba8" info.txt || { echo "FAIL: imgconv.exe said:"; cat info.txt; exit 1; }
"$emulator" "$top/bin/candles.exe" --frames 10 --fixed-step 0.0166 --screenshot shot.png \
    </dev/null >out.txt 2>&1 || { echo "FAIL: candles.exe from elsewhere"; cat out.txt; exit 1; }
[ -s shot.png ] || { echo "FAIL: no screenshot"; cat out.txt; exit 1; }
echo "zip $(basename "$zip") runs where it is unpacked"
rm -rf "$work"
