#!/usr/bin/env python3
"""End-to-end test of shader hot reload on the real demo.

Runs build/bin/candles in a copy of its run folder and edits lighting.shd
while it runs, taking a screenshot (F9) after each step: an edit that paints
the candles green changes the picture; a broken edit, saved in two steps as
some editors do (first emptied, then written), keeps the green picture and
reports the driver's error with the .shd file's own line number on standard
error and in the console (read back through the clipboard); restoring the
file brings the lit candles back. The console's reload command then reads
every shader and texture file again.

Usage: hot_reload_e2e.py CANDLES BUILD_DIR. Exit 77 (skipped) when xdotool,
xclip, ImageMagick's convert, a display or the binary is missing.
"""

import os
import re
import subprocess
import sys
import time

from demo_driver import (Demo, copy_console, fail, make_home, make_run_dir, read_clipboard,
                         run_script, wait_for)

ORIGINAL_OUTPUT = "gl_FragColor = vec4(color, 1.0);"
GREEN_OUTPUT = "gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);"
GOOD_CALL = "vec3 n = normalize(worldNormal);"
BROKEN_CALL = "vec3 n = normalizex(worldNormal);"


def pixels(path):
    """The RGB bytes of a PNG file, through ImageMagick's PPM output."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                         timeout=30).stdout
    fields = ppm.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        fail("%s does not convert to PPM" % path)
    return fields[4]


def green_pixels(path):
    data = pixels(path)
    return sum(1 for i in range(0, len(data) - 2, 3)
               if data[i + 1] > 150 and data[i] < 90 and data[i + 2] < 90)


def warm_pixels(path):
    data = pixels(path)
    return sum(1 for i in range(0, len(data) - 2, 3)
               if data[i] > 120 and data[i] >= data[i + 1] > data[i + 2])


def test(binary, build_dir, temp):
    env, desktop = make_home(temp)
    run_dir = make_run_dir(temp, binary, build_dir, copied=("lighting.shd", "GaussianBlur.shd"))
    shader = os.path.join(run_dir, "lighting.shd")
    with open(shader) as f:
        original = f.read()
    if ORIGINAL_OUTPUT not in original or GOOD_CALL not in original:
        fail("lighting.shd no longer holds the lines this test edits")
    broken_line = original[:original.index(GOOD_CALL)].count("\n") + 1
    errors = os.path.join(temp, "stderr.txt")

    def stderr_text():
        with open(errors) as f:
            return f.read()

    def wait_stderr(pattern, count, what):
        wait_for(lambda: len(re.findall(pattern, stderr_text())) >= count, 30, what)

    shots = []

    def screenshot():
        path = os.path.join(desktop, "Screenshot%02d.png" % len(shots))
        time.sleep(0.5)  # a few frames with the new program
        demo.key("F9")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 15, path)
        time.sleep(0.3)
        shots.append(path)
        return path

    def save_in_place(text):
        with open(shader, "w") as f:
            f.write(text)

    def save_by_rename(text):
        with open(shader + ".new", "w") as f:
            f.write(text)
        os.rename(shader + ".new", shader)

    demo = Demo(binary, run_dir, env, ["--fixed-step", "0.0166"], stderr_path=errors)
    demo.find_window()
    before = screenshot()
    if green_pixels(before) > 100 or warm_pixels(before) < 2000:
        fail("the first picture is not the lit scene: %d green, %d warm pixels"
             % (green_pixels(before), warm_pixels(before)))

    # An edit: the candles turn green.
    green = original.replace(ORIGINAL_OUTPUT, GREEN_OUTPUT)
    save_by_rename(green)
    # Each line on standard error starts with the program's name.
    wait_stderr(r'(?m)^candles: Reloaded "lighting\.shd"$', 1, "the green shader's reload")
    edited = screenshot()
    if green_pixels(edited) < 2000:
        fail("the edit did not change the picture: %d green pixels" % green_pixels(edited))

    # A broken edit in two steps: the old program stays throughout.
    refused = r'Couldn\'t reload "lighting\.shd"'
    save_in_place("")
    wait_stderr(refused, 1, "the emptied file's refusal")
    save_in_place(green.replace(GOOD_CALL, BROKEN_CALL))
    expected = r"lighting\.shd:%d:\d+: error: .*normalizex" % broken_line
    wait_stderr(expected, 1, "the compile error with its line number")
    kept = screenshot()
    if green_pixels(kept) < 2000:
        fail("the broken edit lost the working program: %d green pixels" % green_pixels(kept))

    demo.key("Tab")
    copy_console(demo)
    wait_for(lambda: re.search(expected, read_clipboard()), 15, "the error in the console")
    demo.key("Tab")

    # Fixed: the lit candles come back.
    save_by_rename(original)
    wait_stderr(r'Reloaded "lighting\.shd"', 2, "the fixed shader's reload")
    fixed = screenshot()
    if green_pixels(fixed) > 100 or warm_pixels(fixed) < 2000:
        fail("the fixed shader did not bring the lit scene back: %d green, %d warm pixels"
             % (green_pixels(fixed), warm_pixels(fixed)))

    # Everything at once from the console.
    demo.key("Tab")
    demo.command("reload")
    for name in ("lighting.shd", "GaussianBlur.shd", "../Textures/Fonts/Future.dds",
                 "../Textures/Particle.png"):
        wait_stderr(r'Reloaded "%s"' % re.escape(name), 3 if name == "lighting.shd" else 1,
                    "reload of " + name)
    demo.key("Escape", "Escape")
    code, _, _ = demo.wait_exit()
    if code != 0:
        fail("the demo exited with %d: %s" % (code, stderr_text()))
    print("hot reload: %d screenshots, error reported at lighting.shd:%d"
          % (len(shots), broken_line))
    return 0


if __name__ == "__main__":
    sys.exit(run_script("hot_reload_e2e.py", ("xdotool", "xclip", "convert"), test))
