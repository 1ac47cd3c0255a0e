#!/bin/bash
# The Windows demo under Wine on the test run's X display, one case a run:
#   demo_test.sh CANDLES_EXE CASE [OBJDUMP]
# Each case copies bin/ with Models/ and Textures/ into a temporary folder and
# runs the demo there in a Wine prefix of its own, with a home folder of its
# own (the prefix's desktop leads into it), so runs never share a registry.
#   frame       frame 120 of --fixed-step 0.0166, in a window and --headless,
#               against the Linux build's (tests/scene/reference/frame120.png)
#   settings    "vsync 1" leaves VSync = 1 as a REG_DWORD under
#               HKEY_CURRENT_USER\Software\Orvax, which the next run reads
#   screenshot  F9 writes Screenshot00.png into the desktop folder
#   clipboard   Ctrl+C in the console puts its lines on the clipboard (CF_TEXT,
#               which Wine offers X programs)
#   alt-enter   under a Wine virtual desktop Alt+Enter switches the display
#               mode to the fullscreen one, and back, restoring the desktop's
#   one-mode    on plain Xvfb, whose one mode is the screen's, Alt+Enter makes a
#               window covering the screen and back, keeping the windowed place
#   errors      a bad option, a missing asset and a missing model (which
#               stops the start-up), reported as on Linux with the folders
#               tried in backslashes
#   imports     the program imports opengl32 and no SDL, as a window program
set -u
exe=$1
case_name=$2
objdump=${3:-x86_64-w64-mingw32-objdump}
here=$(cd "$(dirname "$0")" && pwd)
reference=$here/../scene/reference/frame120.png
psnr=$here/psnr.py
bin=$(dirname "$exe")

fail() {
    echo "FAIL ($case_name): $*"
    for f in "$work"/stderr*.txt; do
        [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }
    done
    exit 1
}

work=$(mktemp -d)
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's `wine` runs the 32-bit loader whenever wine32 is installed, and
# that one cannot start a 64-bit program; the 64-bit loader is asked for by
# its path then.
wine=wine
case "$("${objdump}" -f "$exe" 2>/dev/null)" in
*pei-i386*) export WINEARCH=win32 ;;
*) [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64 && export WINELOADER=$wine ;;
esac
mkdir -p "$HOME" "$work/bin"
cleanup() {
    [ -n "${demo:-}" ] && kill "$demo" 2>/dev/null
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cp "$exe" "$bin"/*.shd "$work/bin/"
cp -r "$bin/../Models" "$bin/../Textures" "$work/"
cd "$work/bin" || exit 1
program=./$(basename "$exe")

# A fresh prefix, settled before the first program or it sees no pixel formats.
start_prefix() {
    "$wine" wineboot.exe -i >"$work/wineboot.txt" 2>&1
    wineserver -w
}

reg() { "$wine" reg.exe "$@" </dev/null >"$work/reg.txt" 2>&1; }
# reg.exe now and then fails while the last run's processes are ending.
set_dword() {
    for _ in 1 2 3 4 5; do
        reg add 'HKCU\Software\Orvax' /v "$1" /t REG_DWORD /d "$2" /f && return 0
        sleep 1
    done
    fail "reg add $1: $(cat "$work/reg.txt")"
}
# The value's line of `reg query`, e.g. "VSync    REG_DWORD    0x1".
query() {
    "$wine" reg.exe query 'HKCU\Software\Orvax' /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
        sed -nE "s/^ +($1) +/\1 /p" | tr -s ' '
}

# The demo, scripted: its status; standard output and error in files.
run() {
    local tag=$1
    shift
    timeout 120 "$wine" "$program" "$@" </dev/null >"$work/stdout-$tag.txt" 2>"$work/stderr-$tag.txt"
}

# The demo started for keys, with its lifecycle traced; once it has drawn,
# the X window that takes its keys gets the focus: the demo's own, or under
# a virtual desktop the desktop's.
start_demo() {
    CANDLES_SHELL_TRACE=1 "$wine" "$program" </dev/null >"$work/stdout-keys.txt" \
        2>"$work/stderr-keys.txt" &
    demo=$!
    wait_trace "shell: title " || fail "the demo showed no window"
    focus_window "${1:-^[0-9]+x[0-9]+\$}"
}

# Gives the focus to the X window of that name (a pattern), once it is there.
focus_window() {
    window=
    for _ in $(seq 1 50); do # the title reaches X a moment after the shell sets it
        window=$(xdotool search --name "$1" 2>/dev/null | tail -1)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || fail "no X window named $1 to send keys to"
    sleep 1 # keys sent while the window is being mapped can be lost
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

# Waits for a line in the demo's trace; false after 30 s.
wait_trace() {
    for _ in $(seq 1 150); do
        grep -q "$1" "$work/stderr-keys.txt" && return 0
        sleep 0.2
    done
    return 1
}

finish_demo() {
    for _ in $(seq 1 150); do
        kill -0 "$demo" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$demo" 2>/dev/null && fail "the demo did not end"
    wait "$demo"
    local status=$?
    demo=
    [ "$status" -eq 0 ] || fail "the demo ended with status $status"
}

x_geometry() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -nE 's/.*Geometry: ([0-9]+x[0-9]+).*/\1/p'; }
# Waits up to 10 s for the X window to take that size.
wait_geometry() {
    for _ in $(seq 1 50); do
        [ "$(x_geometry "$1")" = "$2" ] && return 0
        sleep 0.2
    done
    return 1
}

case "$case_name" in
frame)
    start_prefix
    set_dword ShowFPS 0
    # The window's outer rectangle is what the settings hold; the borders are
    # the window system's, so the first run measures them.
    run measure --frames 1 --screenshot ../measure.png || fail "the first run failed"
    size=$(python3 "$psnr" ../measure.png ../measure.png | cut -d' ' -f1)
    width=${size%x*}
    height=${size#*x}
    set_dword WindowedRight $((800 + 800 - width))
    set_dword WindowedBottom $((600 + 600 - height))
    for mode in window headless; do
        options=(--frames 120 --fixed-step 0.0166 --screenshot "../$mode.png")
        [ $mode = headless ] && options+=(--headless)
        run $mode "${options[@]}" || fail "the $mode run failed"
        result=$(python3 "$psnr" "../$mode.png" "$reference" 40) ||
            fail "frame 120 ($mode) against the Linux build's: $result"
        echo "frame 120 ($mode): $result"
    done
    ;;
settings)
    start_prefix
    run first --frames 2 --exec "vsync 1" || fail "the first run failed"
    [ "$(query VSync)" = "VSync REG_DWORD 0x1" ] || fail "VSync after the first run: '$(query VSync)'"
    [ "$(query WindowedRight)" = "WindowedRight REG_DWORD 0x320" ] ||
        fail "WindowedRight: '$(query WindowedRight)'"
    [ -z "$(query FSAALevel)" ] || fail "FSAALevel was written"
    run second --frames 1 --exec vsync || fail "the second run failed"
    tr -d '\r' <"$work/stdout-second.txt" | grep -qx 'VSync 1' ||
        fail "the second run did not read VSync back: $(cat "$work/stdout-second.txt")"
    ;;
screenshot)
    start_prefix
    start_demo
    xdotool key F9
    shot=
    for _ in $(seq 1 100); do
        for f in "$HOME/Desktop/Screenshot00.png" "$HOME/Screenshot00.png"; do
            [ -f "$f" ] && shot=$f
        done
        [ -n "$shot" ] && break
        sleep 0.2
    done
    [ -n "$shot" ] || fail "F9 wrote no Screenshot00.png into the desktop folder ($HOME)"
    sleep 1 # written whole before it is read
    python3 "$psnr" "$shot" "$shot" >/dev/null || fail "$shot is not a picture"
    xdotool key Escape
    finish_demo
    ;;
clipboard)
    start_prefix
    start_demo
    xdotool key Tab
    sleep 0.5
    xdotool type --delay 100 pos
    xdotool key Return
    sleep 0.5
    xdotool key ctrl+c
    text=
    for _ in $(seq 1 50); do
        text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
        [ -n "$text" ] && break
        sleep 0.2
    done
    [ "$text" = $'>pos\n0, 170, -210' ] || fail "the clipboard holds '$text'"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    finish_demo
    ;;
alt-enter)
    # A virtual desktop of 1024x768 offers many modes, unlike plain Xvfb.
    start_prefix
    reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f || fail "reg add Desktop"
    reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f || fail "reg add Desktops"
    wineserver -w
    set_dword Width 800
    set_dword Height 600
    start_demo 'Wine desktop'
    desktop=$window
    [ "$(x_geometry "$desktop")" = 1024x768 ] || fail "desktop at $(x_geometry "$desktop")"
    xdotool key alt+Return
    wait_trace "window pass fullscreen 800x600" || fail "Alt+Enter made no fullscreen window"
    wait_geometry "$desktop" 800x600 ||
        fail "the display mode was not switched: desktop at $(x_geometry "$desktop")"
    sleep 1
    xdotool key alt+Return
    wait_trace "window pass windowed" || fail "the second Alt+Enter made no window"
    wait_geometry "$desktop" 1024x768 ||
        fail "the desktop mode was not restored: $(x_geometry "$desktop")"
    sleep 1
    xdotool key Escape
    finish_demo
    [ "$(query Fullscreen)" = "Fullscreen REG_DWORD 0x0" ] || fail "Fullscreen: '$(query Fullscreen)'"
    ;;
one-mode)
    # Plain Xvfb has one mode, the screen's: the closest to any request.
    start_prefix
    set_dword Width 800
    set_dword Height 600
    start_demo
    xdotool key alt+Return
    wait_trace "window pass fullscreen 1280x1024" || fail "Alt+Enter made no fullscreen window"
    wait_trace "title 1280x1024" || fail "the fullscreen window does not cover the screen"
    focus_window '^1280x1024$'
    xdotool key alt+Return
    for _ in $(seq 1 50); do
        [ "$(grep -c 'window pass windowed 800x600' "$work/stderr-keys.txt")" -ge 2 ] && break
        sleep 0.2
    done
    [ "$(grep -c 'window pass windowed 800x600' "$work/stderr-keys.txt")" -ge 2 ] ||
        fail "the second Alt+Enter made no window where the first was"
    focus_window '^[0-9]+x[0-9]+$'
    xdotool key Escape
    finish_demo
    [ "$(query Fullscreen)" = "Fullscreen REG_DWORD 0x0" ] || fail "Fullscreen: '$(query Fullscreen)'"
    [ "$(query WindowedRight)" = "WindowedRight REG_DWORD 0x320" ] ||
        fail "the windowed place was lost: '$(query WindowedRight)'"
    ;;
errors)
    start_prefix
    run option --frobnicate
    status=$?
    [ $status -eq 2 ] || fail "a bad option gave status $status"
    first=$(head -1 "$work/stderr-option.txt" | tr -d '\r')
    [ "$first" = "candles: unknown option --frobnicate" ] || fail "a bad option said: $first"
    grep -q '^usage: candles \[options\]' "$work/stderr-option.txt" || fail "no usage line"
    # The folders tried, as Windows names them: the program's (the working
    # directory here) and the unpacked folder above it, in backslashes.
    top='Z:'${work//\//\\}
    folders="not found in $top\\bin, $top"
    mv ../Textures/Particle.png ../Particle.png
    run asset --frames 5
    status=$?
    [ $status -eq 1 ] || fail "a missing asset gave status $status"
    tr -d '\r' <"$work/stderr-asset.txt" |
        grep -qxF "candles: Couldn't load \"../Textures/Particle.png\": $folders" ||
        fail "a missing asset said: $(cat "$work/stderr-asset.txt")"
    mv ../Particle.png ../Textures/Particle.png
    # A missing model stops the start-up: no window, nothing saved (the
    # failed load above saved its settings).
    reg delete 'HKCU\Software\Orvax' /f
    [ -z "$(query MouseSpeed)" ] || fail "reg delete: $(cat "$work/reg.txt")"
    mv ../Models/Candle.omdl ../Candle.omdl
    run model --frames 5
    status=$?
    [ $status -eq 1 ] || fail "a missing model gave status $status"
    tr -d '\r' <"$work/stderr-model.txt" |
        grep -qxF "candles: Couldn't load \"../Models/Candle.omdl\": $folders" ||
        fail "a missing model said: $(cat "$work/stderr-model.txt")"
    [ -z "$(query MouseSpeed)" ] || fail "settings saved by a run that never started"
    mv ../Candle.omdl ../Models/Candle.omdl
    ;;
imports)
    headers=$("$objdump" -p "$exe") || fail "$objdump failed"
    grep -qi 'DLL Name: opengl32.dll' <<<"$headers" || fail "no opengl32.dll import"
    grep -qi 'DLL Name: .*SDL' <<<"$headers" && fail "imports SDL"
    grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a window program"
    grep -i 'DLL Name' <<<"$headers" | grep -viE 'opengl32|gdi32|user32|kernel32|advapi32|shell32|msvcrt|ole32' &&
        fail "imports a DLL besides the system's"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS ($case_name)"
