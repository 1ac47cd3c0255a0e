#!/bin/bash
# Runs a program built on the framework for a few frames from a fresh
# directory (neither its own folder nor an install prefix), under the test
# run's X display, and checks its screenshot. Usage:
#   run_program.sh spinner|candles PROGRAM
#   spinner  the lit cube fills the centre on the clear colour, and the
#            frame-rate counter is drawn with the framework's own font
#   candles  the flames are drawn; the settings land in Orvax/settings
# CANDLES_DATA_DIR passes through, so a caller can name the data folder.
set -u
mode=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config

fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }

timeout 120 "$program" --frames 30 --fixed-step 0.02 --screenshot "$work/shot.png" >"$work/log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "exit status $rc"
[ -f shot.png ] || fail "no screenshot"

pixel() { convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
brightest() { convert shot.png -crop "$1" +repage -format '%[fx:int(255*maxima.r+0.5)]' info:; }

case $mode in
spinner)
    background='srgb(20,26,36)'
    for corner in "5 595" "795 595" "795 80"; do
        [ "$(pixel $corner)" = "$background" ] || fail "corner $corner is $(pixel $corner)"
    done
    centre=$(pixel 400 300)
    [ "$centre" != "$background" ] || fail "no object in the centre"
    [ "$(brightest 400x200+200+200)" -gt 150 ] || fail "the object is not lit"
    [ "$(brightest 40x40+10+10)" -gt 200 ] || fail "no frame-rate counter (default font)"
    [ -f "$XDG_CONFIG_HOME/spinner/settings" ] || fail "no settings in spinner/settings"
    ;;
candles)
    [ "$(brightest 800x600+0+0)" -gt 200 ] || fail "no flames"
    [ -f "$XDG_CONFIG_HOME/Orvax/settings" ] || fail "no settings in Orvax/settings"
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
echo "PASS: $mode $program"
