#!/bin/bash
# The cross-built imgconv writes byte for byte what the build machine's own
# imgconv writes, for every format and the conversions that compute (resizing
# filters, normal maps, mipmaps, grey), from the generated textures.
#   imgconv_same_bytes.sh EMULATOR TARGET_IMGCONV HOST_IMGCONV TEXTURES WORK
set -u
emulator=$1 target=$2 host=$3 textures=$4 work=$5
rm -rf "$work"
mkdir -p "$work/host" "$work/target"
for dir in host target; do
    cp "$textures/Particle.png" "$work/$dir/particle.png"
    cp "$textures/Fonts/Future.dds" "$work/$dir/font.dds"
done

# OPTIONS | INPUT | OUTPUT BASE | EXTENSIONS
cases='
| particle.png | plain | dds tga bmp pcx png
--mipmaps | particle.png | mipmapped | dds
--blue-first | particle.png | blue | dds tga bmp
--grey | particle.png | grey | dds tga bmp pcx png
--grey --normal-map | particle.png | normal | dds tga bmp pcx png
--grey --normal-map-height --mipmaps | particle.png | height | dds
--resize 37x21 --filter bicubic | particle.png | bicubic | dds tga bmp pcx png
--resize 99x5 --filter bilinear | particle.png | bilinear | tga bmp
--resize 7x130 --filter nearest --grey | particle.png | nearest | bmp pcx
| font.dds | font | tga png
--mipmaps --resize 300x200 | font.dds | fontmips | dds
'
compared=0
different=0
while IFS='|' read -r options input base extensions; do
    [ -n "$input" ] || continue
    input=$(echo $input)
    base=$(echo $base)
    for ext in $extensions; do
        out=$base.$ext
        # shellcheck disable=SC2086
        (cd "$work/host" && "$host" $options "$input" "$out") ||
            { echo "host imgconv failed: $options $input $out"; different=$((different + 1)); continue; }
        # shellcheck disable=SC2086
        (cd "$work/target" && "$emulator" "$target" $options "$input" "$out") ||
            { echo "target imgconv failed: $options $input $out"; different=$((different + 1)); continue; }
        compared=$((compared + 1))
        if ! cmp "$work/host/$out" "$work/target/$out"; then
            echo "differs: imgconv $options $input $out"
            different=$((different + 1))
        fi
    done
done <<<"$cases"
echo "$compared files compared, $different different"
[ "$compared" -gt 0 ] && [ "$different" -eq 0 ] && rm -rf "$work"
[ "$compared" -gt 0 ] && [ "$different" -eq 0 ]
