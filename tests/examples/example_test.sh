#!/bin/bash
# Runs an example program headless from a scratch directory and looks at the
# frames it draws. Usage: example_test.sh NAME PROGRAM [IMGCONV]
#   spinner      a frame of more than 50 colours
#   postprocess  the glow: pixels around the tiles are lit that "glow 0"
#                leaves dark, and only there
#   imageviewer  a picture written by IMGCONV as DDS, PNG, TGA, BMP and PCX
#                is shown from each file: mipmapped and filtered on the left
#                (fine detail averaged out), one level sampled nearest on the
#                right (detail kept); "view FILE" answers with its size and
#                format; unreadable and missing files are reported on the
#                overlay and standard error, the picture shown before stays,
#                one named on the command line ends the run with status 1, and
#                so does an --exec "view" that shows nothing new; a DXT1 file
#                keeps its one level, "1 level" in the size line
#   particles    the sparks are drawn in the colour "color" gives them (orange
#                unless told), a higher "rate" and a larger "size" light more
#                of the frame, and values out of range are refused
#   flythrough   "fly 2" flies a lap that "demorec" records; --timedemo plays
#                it back (the summary counts its frames) and its last frame is
#                the recorded one; the lap time is saved in the settings and
#                taken by the next run's bare "fly"
# CANDLES_DATA_DIR passes through, so a caller can name the data folder; with
# CANDLES_EXAMPLE_GLES set every run draws through OpenGL ES 3.0 (--gles).
set -u
name=$1
program=$(readlink -f "$2")
imgconv=${3:+$(readlink -f "$3")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config

fail() {
    echo "FAIL: $name: $*"
    for f in out err; do [ -s $f ] && { echo "--- $f:"; cat $f; }; done
    exit 1
}

# run SHOT OPTIONS...: headless at 50 frames a second of scene time, the last
# frame saved as SHOT; standard output in out, standard error in err, the
# exit status in status.
run() {
    local shot=$1
    shift
    rm -f "$shot"
    timeout 120 "$program" "$@" ${CANDLES_EXAMPLE_GLES:+--gles} --headless --fixed-step 0.02 --screenshot "$shot" >out 2>err
    status=$?
    [ -f "$shot" ] || fail "no screenshot $shot from $*"
}
run_ok() {
    run "$@"
    [ $status -eq 0 ] || fail "exit status $status from ${*:2}"
}

colours() { convert "$1" -format %k info:; }
many_colours() {
    local n
    n=$(colours "$1")
    [ "$n" -gt 50 ] || fail "$1 has $n colours"
}
# Mean red, green and blue (0 to 255) and the deviation of the grey (0 to 1)
# over the region WxH+X+Y.
mean() {
    convert "$1" -crop "$2" +repage \
        -format '%[fx:int(255*mean.r+.5)] %[fx:int(255*mean.g+.5)] %[fx:int(255*mean.b+.5)]' info:
}
deviation() {
    convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:standard_deviation]' info:
}
# Pixels over the region that differ by more than 5 % between two frames.
differing() { compare -metric AE -fuzz 5% "$1[$3]" "$2[$3]" null: 2>&1; }
# Pixels over the region whose colour passes the -fx test.
count() { convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:int(mean*w*h+.5)]' info:; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }
# near_colour "R G B" "R G B" D: each channel within D.
near_colour() {
    local a b
    read -ra a <<<"$1"
    read -ra b <<<"$2"
    for i in 0 1 2; do near "${a[$i]}" "${b[$i]}" "$3" || return 1; done
}

case $name in
spinner)
    run_ok shot.png --frames 10
    many_colours shot.png
    ;;
postprocess)
    run_ok glow.png --frames 10
    run_ok plain.png --frames 10 --exec "glow 0" --exec glow
    grep -qx 'glow 0' out || fail "glow does not report its strength"
    many_colours glow.png
    all=800x600+0+0
    [ "$(count plain.png $all 'max(r,max(g,b)) > 0.9')" -gt 5000 ] || fail "no tiles without the glow"
    lit=$(differing glow.png plain.png $all)
    [ "$lit" -gt 20000 ] || fail "the glow lights only $lit pixels"
    # Far from the ring (its radius is 90 units, 250 from the camera) the
    # glow adds nothing.
    [ "$(differing glow.png plain.png 100x100+350+250)" -eq 0 ] || fail "the glow reaches the centre"
    [ "$(differing glow.png plain.png 150x100+650+500)" -eq 0 ] || fail "the glow reaches the corner"
    run plain.png --frames 1 --exec "glow -1"
    grep -q 'glow takes a strength' out || fail "glow -1 is not refused"
    ;;
imageviewer)
    # 512 x 512: red to blue, a one-pixel checkerboard, green, yellow to black.
    convert -size 256x256 gradient:red-blue pattern:gray50 +append \
        \( -size 256x256 xc:lime gradient:yellow-black +append \) -append picture.png ||
        fail "convert"
    for f in dds png tga bmp pcx; do
        "$imgconv" picture.png picture.$f || fail "imgconv cannot write picture.$f"
    done
    # The panels of an 800 x 600 window: 364 x 364 from (24, 112) and (412, 112).
    for f in dds png tga bmp pcx; do
        run_ok $f.png picture.$f --frames 3
        many_colours $f.png
        for x in 24 412; do
            near_colour "$(mean $f.png 100x100+$((x + 40))+$((112 + 223)))" "0 255 0" 8 ||
                fail "$f: no green quarter at x $x: $(mean $f.png 100x100+$((x + 40))+335)"
            near_colour "$(mean $f.png 100x10+$((x + 40))+116)" "250 0 5" 10 ||
                fail "$f: no red top at x $x: $(mean $f.png 100x10+$((x + 40))+116)"
        done
        checker=100x100+$((24 + 223))+153
        near "$(deviation $f.png $checker)" 0 0.05 ||
            fail "$f: the mipmapped checkerboard is not averaged out: $(deviation $f.png $checker)"
        checker=100x100+$((412 + 223))+153
        near "$(deviation $f.png $checker)" 0.5 0.1 ||
            fail "$f: the nearest checkerboard is not black and white: $(deviation $f.png $checker)"
    done

    echo junk >junk.bmp
    head -c 2000 picture.png >truncated.png
    run shown.png --frames 3 --exec "view picture.tga" --exec "view junk.bmp" \
        --exec "view missing.pcx" --exec "view truncated.png" --exec "view"
    # A refused command fails the scripted run once it has ended.
    [ $status -eq 1 ] || fail "exit status $status after a refused --exec"
    grep -qx 'imageviewer: --exec "view": view needs a file name' err ||
        fail "standard error does not name the refused --exec"
    grep -qx 'picture.tga  512 x 512  Rgb8  10 levels' out || fail "view picture.tga: no size line"
    for line in 'Couldn.t load "junk.bmp"' 'Couldn.t load "missing.pcx": not found in .*' \
        'Couldn.t load "truncated.png"'; do
        grep -qx "$line" out || fail "the console lacks $line"
        grep -qx "imageviewer: $line" err || fail "standard error lacks $line"
    done
    grep -qx 'view needs a file name' out || fail "view without a name"
    near_colour "$(mean shown.png 100x100+64+335)" "0 255 0" 8 || fail "the picture shown before is gone"
    [ "$(count shown.png 760x40+20+550 'r > 0.7 && g < 0.5')" -gt 50 ] || fail "no reason on the overlay"

    run failed.png truncated.png --frames 3
    [ $status -eq 1 ] || fail "an unreadable file on the command line ends with status $status"
    grep -qx 'imageviewer: Couldn.t load "truncated.png"' err || fail "standard error lacks the reason"
    [ "$(count failed.png 760x40+20+550 'r > 0.7 && g < 0.5')" -gt 50 ] ||
        fail "no reason on the overlay for the command line's file"

    # Block data keeps the file's one level, and the line says so in the singular.
    convert picture.png -define dds:compression=dxt1 -define dds:mipmaps=0 block.dds || fail "convert"
    run_ok block.png --frames 1 --exec "view block.dds"
    grep -qx 'block.dds  512 x 512  Dxt1  1 level' out || fail "view block.dds: $(grep block out)"
    ;;
particles)
    all=800x600+0+0
    lit='max(r,max(g,b)) > 0.25' # the floor is 0.1
    run_ok orange.png --frames 100
    many_colours orange.png
    [ "$(count orange.png $all 'r > 0.5 && b < 0.3')" -gt 1000 ] || fail "no orange sparks"
    run_ok green.png --frames 100 --exec "color 0 1 0" --exec "rate 400" --exec color --exec rate
    grep -qx 'color 0 1 0' out || fail "color does not report its value"
    grep -qx 'rate 400' out || fail "rate does not report its value"
    [ "$(count green.png $all 'g > 0.4 && r < 0.1 && b < 0.1')" -gt 2000 ] || fail "no green sparks"
    [ "$(count green.png $all 'r > 0.3 && b < 0.2')" -lt 10 ] || fail "orange sparks after color 0 1 0"
    run_ok few.png --frames 100 --exec "color 0 1 0" --exec "rate 20"
    run_ok big.png --frames 100 --exec "color 0 1 0" --exec "rate 400" --exec "size 12"
    few=$(count few.png $all "$lit") many=$(count green.png $all "$lit") big=$(count big.png $all "$lit")
    [ $((few * 4)) -lt "$many" ] || fail "rate 400 lights $many pixels, rate 20 $few"
    [ $((many * 3)) -lt $((big * 2)) ] || fail "size 12 lights $big pixels, size 5 $many"
    run refused.png --frames 1 --exec "rate -3" --exec "size 500" --exec "color 1 1" --exec "color 1 x 0"
    [ $status -eq 1 ] || fail "exit status $status after refused commands"
    [ "$(grep -c 'takes 1 number from 0 to' out)" -eq 2 ] || fail "rate -3, size 500 are not refused"
    [ "$(grep -c 'takes 3 numbers from 0 to 1' out)" -eq 2 ] || fail "bad colours are not refused"
    ;;
flythrough)
    all=800x600+0+0
    run_ok start.png --frames 1
    run_ok lap.png --frames 110 --exec "fly 2" --exec "demorec lap.dem"
    grep -qx 'Flying a lap of 2 s' out || fail "fly 2: $(cat out)"
    many_colours lap.png
    [ "$(differing start.png lap.png $all)" -gt 100000 ] || fail "the lap leaves the camera where it was"
    bytes=$(stat -c %s lap.dem)
    records=$((bytes / 24))
    [ $((bytes % 24)) -eq 0 ] && [ $records -ge 95 ] && [ $records -le 105 ] ||
        fail "a lap of 100 frames recorded as $bytes bytes"
    grep -qx 'LapSeconds=2' "$XDG_CONFIG_HOME/flythrough/settings" || fail "the lap time is not saved"
    # Played at the same fixed step, every frame takes 20 ms; the last one
    # shows the last pose recorded, where the lap ended.
    run_ok played.png --timedemo lap.dem
    summary="timedemo: $records frames, [0-9.]* s, 50.0 fps, median 20.00 ms, 99th percentile 20.00 ms"
    grep -qx "$summary" out || fail "the timedemo's summary: $(cat out)"
    [ "$(differing lap.png played.png $all)" -lt 100 ] || fail "the played frame is not the recorded one"
    run again.png --frames 1 --exec fly --exec "fly 1.5" --exec "fly 0"
    [ $status -eq 1 ] || fail "exit status $status after a refused fly"
    grep -qx 'Flying a lap of 2 s' out || fail "a bare fly does not take the saved lap time: $(cat out)"
    grep -q '^fly takes a lap time in whole seconds' out || fail "fly 1.5 is not refused"
    grep -qx 'Landed' out || fail "fly 0 does not stop"
    ;;
*)
    echo "unknown example $name"
    exit 2
    ;;
esac
echo "PASS: $name"
