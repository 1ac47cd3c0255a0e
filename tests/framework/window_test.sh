#!/bin/bash
# Real-window checks of a program built on the shell, under the X display the
# test run provides (xvfb-run). Usage: window_test.sh PROGRAM CASE
#   settings   --frames 60 exits 0, titles the window "800x600", writes the
#              eleven settings on a first run and leaves them alone on a second
#   title      the live window is found by its title "800x600"
#   alt-enter  Alt+Enter sent with xdotool goes fullscreen and back: three
#              window passes, one init, exit status 0; the fullscreen window
#              covers the screen, titled with its real size, and both it and
#              the windowed one show the frame drawn at their size (the
#              scene frozen with --fixed-step 0, so it matches a screenshot)
#   keys       keys typed with xdotool arrive as virtual-key codes and
#              character bytes: Latin-1 kept, others dropped, Alt combinations
#              consumed
#   screenshot --screenshot writes an 800x600 PNG of the last frame; one
#              whose folder is missing, not a folder or read-only is refused
#              with the system's reason (status 2) before any window, as are
#              --frames 0 with it, a --plot of no known format and a --csv
#              file in a missing folder
#   load-failure  started away from its assets (a lone copy, a data folder
#              with only the model, then an empty one): exit status 1, the
#              error text naming every folder tried on standard error, no
#              message box (it would block); settings saved after a failed
#              load, none after the missing model stopped the start-up
set -u
program=$(readlink -f "$1")
case=$2
cd "$(dirname "$program")" || exit 1

config=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$config" "$log"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
export XDG_CONFIG_HOME=$config CANDLES_SHELL_TRACE=1
settings=$config/Orvax/settings

fail() { echo "FAIL: $*"; echo "--- program output:"; cat "$log"; exit 1; }

# Waits up to 60 s for a command to succeed. Generous: a search can fail
# while other tests' windows come and go on the same display.
wait_for() {
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Windows are looked up with "search --all --pid $pid --name ...": without
# --all, xdotool matches any one of the conditions, and other tests' windows
# on the same display carry the same titles.
start() {
    "$program" "$@" >"$log" 2>&1 &
    pid=$!
}

passes() { [ "$(grep -c '^shell: window pass' "$log")" -ge "$1" ]; }

# Alt+Enter through the keyboard focus, until the program has made PASSES
# window passes. Other programs on the display may take the focus away when
# they map a window, so the key is sent again (after a pause long enough for
# a late arrival to show) while no new pass has begun.
toggle() {
    local window
    for _ in 1 2 3 4 5; do
        window=$(xdotool search --all --pid "$pid" --name '^[0-9]+x[0-9]+$' | head -1)
        [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers alt+Return
        for _ in $(seq 30); do
            passes "$1" && return 0
            sleep 0.1
        done
    done
    return 1
}

# Writes $config/expected-WIDTHxHEIGHT.png, the image a window of that size
# should show: shell_demo clears to one colour; other programs draw the same
# frame as a screenshot at that size.
expected_image() {
    local width=$1 height=$2 out=$config/expected-$1x$2.png
    if [ "$(basename "$program")" = shell_demo ]; then
        convert -size "${width}x${height}" 'xc:rgb(26,51,102)' "$out"
    else
        local dir
        dir=$(mktemp -d -p "$config")
        mkdir -p "$dir/Orvax"
        printf 'ShowFPS=0\nWindowedRight=%d\nWindowedBottom=%d\n' "$width" "$height" >"$dir/Orvax/settings"
        XDG_CONFIG_HOME=$dir "$program" --frames 3 --fixed-step 0 --screenshot "$out" >>"$log" 2>&1 ||
            fail "reference frame $1x$2: exit status $?"
    fi
}

# Whether the screen under window $1 shows image $2, tried for up to 30 s:
# other tests' windows may cover it for a while. Up to 0.5 % of the pixels
# may differ (edges are smoothed differently from one visual to another); a
# shifted or cut frame differs in far more.
shows() {
    local window=$1 expected=$2 geometry X Y WIDTH HEIGHT WINDOW SCREEN
    for _ in $(seq 60); do
        if ! geometry=$(xdotool getwindowgeometry --shell "$window"); then
            sleep 0.5
            continue
        fi
        eval "$geometry"
        import -window root "$config/screen.png" 2>/dev/null &&
            convert "$config/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$config/window.png" &&
            compare -metric AE -fuzz 10% "$config/window.png" "$expected" null: 2>&1 |
            awk -v limit=$((WIDTH * HEIGHT / 200)) '{ exit !($1 + 0 <= limit) }' && return 0
        sleep 0.5
    done
    return 1
}

windowed_passes() { [ "$(grep -c '^shell: window pass windowed' "$log")" -eq "$1" ]; }

# Sets $window to a live window of the program titled $1, waiting up to 10 s.
# A window the search finds may be one the platform is just replacing (a
# context for another visual), so only one whose geometry can be read counts.
live_window() {
    local w
    for _ in $(seq 100); do
        for w in $(xdotool search --all --pid "$pid" --name "$1"); do
            xdotool getwindowgeometry "$w" >/dev/null 2>&1 && { window=$w; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# SIGTERM closes the window as its close box does: an orderly shutdown, and
# the status of a run cut short.
finish() {
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    local rc=$?
    pid=
    [ $rc -eq 143 ] || fail "exit status $rc after SIGTERM, expected 143"
    grep -q '^shell: exit$' "$log" || fail "no orderly shutdown after SIGTERM"
    grep -q ': interrupted$' "$log" || fail "no interrupted line after SIGTERM"
}

case $case in
settings)
    "$program" --frames 60 >"$log" 2>&1 || fail "first run exit status $?"
    grep -qx 'shell: title 800x600' "$log" || fail "no 800x600 title"
    [ "$(grep -c '^shell: window pass' "$log")" -eq 1 ] || fail "expected one window pass"
    [ -f "$settings" ] || fail "no settings file"
    names=$(sed 's/=.*//' "$settings" | tr '\n' ' ')
    expected="MouseSpeed InvertMouse ShowFPS WindowedLeft WindowedRight WindowedTop WindowedBottom Fullscreen Width Height RefreshRate "
    [ "$names" = "$expected" ] || fail "settings names: $names"
    grep -qi fsaalevel "$settings" && fail "FSAALevel written"
    before=$(stat -c '%i %y' "$settings"; md5sum <"$settings")
    sleep 1.1
    "$program" --frames 60 >"$log" 2>&1 || fail "second run exit status $?"
    after=$(stat -c '%i %y' "$settings"; md5sum <"$settings")
    [ "$before" = "$after" ] || fail "settings touched by an unchanged run"
    ;;
title)
    start --frames 100000000
    wait_for xdotool search --all --pid "$pid" --name '^800x600$' || fail "no window titled 800x600"
    finish
    ;;
alt-enter)
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    screen=${screen_width}x$screen_height
    expected_image "$screen_width" "$screen_height"
    expected_image 800 600
    full_expected=$config/expected-$screen.png
    windowed_expected=$config/expected-800x600.png
    mkdir -p "$config/Orvax"
    echo ShowFPS=0 >"$settings"
    start --frames 100000000 --fixed-step 0
    wait_for xdotool search --all --pid "$pid" --name '^800x600$' || fail "no window titled 800x600"
    live_window '^800x600$' || fail "the first window went away"
    shows "$window" "$windowed_expected" || fail "the first window does not show the frame"
    toggle 2 || fail "no fullscreen pass after Alt+Enter"
    grep -q '^shell: window pass fullscreen' "$log" || fail "the second pass is not fullscreen"
    # Xvfb offers only its screen's mode, whatever size the settings ask for.
    wait_for xdotool search --all --pid "$pid" --name "^$screen\$" || fail "no fullscreen window titled $screen"
    live_window "^$screen\$" || fail "the fullscreen window went away"
    geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p')
    [ "$geometry" = "$screen" ] || fail "fullscreen window is $geometry on a $screen screen"
    shows "$window" "$full_expected" || fail "the fullscreen window does not show the whole frame"
    toggle 3 || fail "no windowed pass after the second Alt+Enter"
    windowed_passes 2 || fail "the third pass is not windowed"
    wait_for xdotool search --all --pid "$pid" --name '^800x600$' || fail "the windowed window did not come back at 800x600"
    live_window '^800x600$' || fail "the windowed window went away"
    # The camera came back as it left: mouse look in fullscreen began at the centre.
    shows "$window" "$windowed_expected" || fail "the windowed window does not show the frame it showed first"
    finish
    [ "$(grep -c '^shell: init$' "$log")" -eq 1 ] || fail "init not exactly once"
    [ "$(grep -c '^shell: window pass' "$log")" -eq 3 ] || fail "expected three window passes"
    grep -q '^Fullscreen=0$' "$settings" || fail "settings not saved windowed"
    ;;
keys)
    start --frames 100000000
    wait_for xdotool search --all --pid "$pid" --name '^800x600$' || fail "no window titled 800x600"
    # Sent to the window itself, so no other program can take them.
    window=$(xdotool search --all --pid "$pid" --name '^800x600$' | head -1)
    xdotool key --window "$window" a Up shift+b F12 alt+x
    # xdotool types a character outside the keyboard map by remapping a spare
    # key for a moment, and under load that character can be lost: sent again
    # until it arrives (a late duplicate is folded below).
    type_until_seen() {
        for _ in 1 2 3 4 5; do
            xdotool type --window "$window" --delay 100 "$1"
            for _ in $(seq 30); do
                grep -q "^shell: char $2\$" "$log" && return 0
                sleep 0.1
            done
        done
        return 1
    }
    type_until_seen 'é' 233
    xdotool type --window "$window" --delay 100 '€'
    type_until_seen 'z' 122 || fail "typed text did not arrive"
    finish
    got=$(grep -E '^shell: (key down|char|sys key down) ' "$log" | sed 's/^shell: //' | uniq | tr '\n' ',')
    got="${got%%char 122,*}char 122,"
    expected="key down 65,char 97,key down 38,key down 16,key down 66,char 66,key down 123,sys key down 18,sys key down 88,char 233,key down 90,char 122,"
    [ "$got" = "$expected" ] || fail "key events: $got"
    ;;
screenshot)
    shot=$config/shot.png
    "$program" --frames 3 --screenshot "$shot" >"$log" 2>&1 || fail "exit status $?"
    [ "$(identify -format '%m %wx%h' "$shot" 2>/dev/null)" = "PNG 800x600" ] || fail "no 800x600 PNG"
    # A file that cannot be written is refused before any window (a late
    # refusal would first draw all million frames): a missing folder, a file
    # in the way, a read-only folder. As root only a read-only mount is one.
    readonly=$config/readonly
    mkdir -p "$readonly"
    readonly_mount=()
    if [ "$(id -u)" -eq 0 ]; then
        readonly_mount=(unshare -m sh -c 'mount --bind "$1" "$1" &&
            mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$readonly")
    else
        chmod 555 "$readonly"
    fi
    for target in "no/such/folder|No such file or directory" "$program|Not a directory" \
        "$readonly|Read-only file system\|Permission denied"; do
        folder=${target%%|*}
        reason=${target#*|}
        [ "${folder#/}" != "$folder" ] || folder=$config/$folder
        timeout 60 "${readonly_mount[@]}" "$program" --frames 1000000 --screenshot "$folder/shot.png" >"$log" 2>&1
        rc=$?
        [ $rc -eq 2 ] || fail "screenshot into $folder: exit status $rc"
        grep -q "^$(basename "$program"): --screenshot $folder/shot.png: cannot write into the folder \"$folder\": \($reason\)\$" "$log" ||
            fail "no reason for the screenshot into $folder"
        ! grep -q 'window pass' "$log" || fail "a window was made before the refusal"
    done
    # No frame, no screenshot: refused rather than a silent success without
    # a file. A timedemo's plot that no writer takes, or a CSV file whose
    # folder is missing, is refused before the run it would come after.
    name=$(basename "$program")
    demo=$config/one.dem
    head -c 24 /dev/zero >"$demo"
    for refused in "--frames 0 --screenshot $config/none.png|--screenshot $config/none.png: --frames 0 draws no frame to save" \
        "--timedemo $demo --plot $config/plot.jpg|--plot $config/plot.jpg: no image writer for .jpg files" \
        "--timedemo $demo --csv $config/no/such/t.csv|--csv $config/no/such/t.csv: cannot write into the folder \"$config/no/such\": No such file or directory"; do
        read -r -a options <<<"${refused%%|*}"
        timeout 60 "$program" "${options[@]}" >"$log" 2>&1
        rc=$?
        [ $rc -eq 2 ] || fail "${refused%%|*}: exit status $rc"
        grep -qF "$name: ${refused#*|}" "$log" || fail "${refused%%|*}: no reason given"
        ! grep -q 'window pass' "$log" || fail "${refused%%|*}: a window was made before the refusal"
    done
    [ ! -e "$config/none.png" ] && [ ! -e "$config/plot.jpg" ] || fail "a refused file was written"
    ;;
load-failure)
    # A copy of the program alone, started elsewhere, with a data folder
    # that holds only the model: its other assets are nowhere.
    mkdir -p "$config/lone" "$config/data"
    cp "$program" "$config/lone/"
    cp -r "$(dirname "$program")/../Models" "$config/data/"
    cd "$config" || exit 1
    CANDLES_DATA_DIR=$config/data timeout 60 "$config/lone/$(basename "$program")" --frames 10 >"$log" 2>&1
    rc=$?
    [ $rc -eq 1 ] || fail "exit status $rc"
    grep -q "^$(basename "$program"): ." "$log" || fail "no error text on standard error"
    grep -qF "Couldn't load \"lighting.shd\": not found in $config, $config/lone, $config/data" "$log" ||
        fail "the error line does not name every folder tried"
    [ -f "$settings" ] || fail "settings not saved after the orderly shutdown"
    # Without the model the start-up stops before any window.
    rm -rf "$config/data/Models" "$settings"
    CANDLES_DATA_DIR=$config/data timeout 60 "$config/lone/$(basename "$program")" --frames 10 >"$log" 2>&1
    rc=$?
    [ $rc -eq 1 ] || fail "exit status $rc without the model"
    grep -qF "Couldn't load \"../Models/Candle.omdl\": not found in $config, $config/lone, $config/data" "$log" ||
        fail "the model's error line does not name every folder tried"
    grep -q '^shell: window pass' "$log" && fail "a window without the model"
    [ -f "$settings" ] && fail "settings saved by a run that never started"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
