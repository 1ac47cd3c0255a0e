#!/usr/bin/env python3
"""End-to-end test of the interaction layer on the real demo.

Runs build/bin/candles on the current X display with HOME and the XDG folders
in a temporary directory, and drives it with xdotool: the console (with
completion and recall) and a clipboard copy read back through xclip, two screenshots with F9, a demo
recorded with demorec/demostop and then played with --timedemo, and a timed
playback closed with Escape before its end.

Usage: interaction_e2e.py CANDLES BUILD_DIR. Exit 77 (skipped) when xdotool,
xclip, a display or the binary is missing. With CANDLES_E2E_SHOTS=DIR set it
also saves pictures of the overlay (counter, menu, console) there with
ImageMagick's import.
"""

import os
import re
import sys
import time

from demo_driver import (Demo, copy_console, fail, make_home, make_run_dir, png_size,
                         read_clipboard, run_script, save_shot, wait_for, xdotool)


def test(binary, build_dir, temp):
    shots = os.environ.get("CANDLES_E2E_SHOTS")
    env, desktop = make_home(temp)
    run_dir = make_run_dir(temp, binary, build_dir)
    demo_file = os.path.join(temp, "path.dem")

    demo = Demo(binary, run_dir, env)
    demo.find_window()
    save_shot(demo, shots, "overlay-counter.png")

    # Console: two commands, then the history through the clipboard.
    demo.key("Tab")
    demo.command("setpos 10, -20.5, 30")
    demo.command("pos")
    # Completion, recall and the cursor keys; the line ends up empty again.
    demo.type("setsp")
    demo.key("Tab")
    demo.command("900")
    demo.key("Up", "Up", "Return")
    demo.type("se")
    demo.key("Tab", "Home", "End", "BackSpace", "BackSpace", "BackSpace")
    save_shot(demo, shots, "overlay-console.png")
    copy_console(demo)
    expected = (">setpos 10, -20.5, 30\r\nCommand OK\r\n>pos\r\n10, -20.5, 30\r\n"
                ">setspeed 900\r\nCommand OK\r\n>pos\r\n10, -20.5, 30\r\n"
                "setpos setangles setspeed\r\n")
    def clipboard():
        clipboard.text = read_clipboard()
        return clipboard.text == expected
    clipboard.text = ""
    end = time.time() + 15  # frames may be slow on a loaded machine
    while not clipboard() and time.time() < end:
        time.sleep(0.2)
    if clipboard.text != expected:
        fail("clipboard holds %r, expected %r" % (clipboard.text, expected))
    demo.key("Tab")

    # Screenshots: the first two free numbers, at the client size.
    size = demo.client_size()
    demo.key("F9", "F9")
    for n in (0, 1):
        path = os.path.join(desktop, "Screenshot%02d.png" % n)
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 10, path)
        if png_size(path) != size:
            fail("%s is %dx%d, the window's client area %dx%d" % ((path,) + png_size(path) + size))
    if os.path.exists(os.path.join(desktop, "Screenshot02.png")):
        fail("a third screenshot appeared")

    # Menu, only to look at it.
    if shots:
        demo.key("F1", "Down")
        save_shot(demo, shots, "overlay-menu.png")
        demo.key("Return", "Down")
        save_shot(demo, shots, "overlay-menu-configure.png")
        demo.key("Return")
        save_shot(demo, shots, "overlay-menu-controls.png")
        demo.key("Escape", "Up", "Return")
        save_shot(demo, shots, "overlay-menu-modes.png")
        demo.key("Escape", "Escape", "Escape")

    # A recorded flight.
    demo.key("Tab")
    demo.command("demorec " + demo_file)
    demo.key("Tab")
    demo.hold("Up", 1.0)
    demo.hold("Right", 0.7)
    demo.key("Tab")
    demo.command("demostop")
    demo.key("Escape", "Escape")  # closes the console, then the window
    code, out, err = demo.wait_exit()
    if code != 0:
        fail("the demo exited with %d: %s" % (code, err.strip()))
    frames = os.path.getsize(demo_file) // 24
    if frames < 2 or os.path.getsize(demo_file) % 24:
        fail("the demo file has %d bytes" % os.path.getsize(demo_file))

    # Its timed playback.
    log = os.path.join(run_dir, "demo.log")
    demo = Demo(binary, run_dir, env, ["--timedemo", demo_file])
    code, out, err = demo.wait_exit(120)
    if code != 0:
        fail("--timedemo exited with %d: %s" % (code, err.strip()))
    lines = [l for l in out.splitlines() if l.startswith("timedemo:")]
    pattern = (r"timedemo: (\d+) frames, \d+\.\d{3} s, \d+\.\d fps, median \d+\.\d{2} ms, "
               r"99th percentile \d+\.\d{2} ms")
    if len(lines) != 1 or not re.fullmatch(pattern, lines[0]):
        fail("summary line %r" % out)
    if int(re.match(pattern, lines[0]).group(1)) != frames:
        fail("the summary counts %s frames, the demo has %d" % (lines[0], frames))
    with open(log, "rb") as f:
        text = f.read().decode("latin-1")
    if not text.endswith("\r\n"):
        fail("demo.log does not end with CR LF")
    entries = text[:-2].split("\r\n")
    if entries[0] != "[Beginning of demo]" or len(entries) != frames + 1:
        fail("demo.log has %d lines for %d frames: %r" % (len(entries), frames, text[:200]))
    for entry in entries[1:]:
        if not re.fullmatch(r"\d+\.\d{6}", entry):
            fail("demo.log line %r" % entry)
    # A timed playback whose window is closed with Escape before its end has
    # no summary and no CSV: it says so and fails the run.
    long_demo = os.path.join(temp, "long.dem")
    with open(long_demo, "wb") as f:
        f.write(bytes(24 * 200000))
    csv = os.path.join(temp, "cut.csv")
    demo = Demo(binary, run_dir, env, ["--timedemo", long_demo, "--csv", csv])
    demo.find_window()
    for _ in range(10):  # again should the key be lost while the window settles
        demo.key("Escape")
        end = time.time() + 3
        while demo.process.poll() is None and time.time() < end:
            time.sleep(0.1)
        if demo.process.poll() is not None:
            break
    code, out, err = demo.wait_exit()
    if code != 1 or not re.search(r"^candles: timedemo: the window closed (after \d+ of 200000 "
                                  r"frames|before the demo began); no summary$", err, re.M):
        fail("--timedemo closed early: exit status %d, standard error %r" % (code, err))
    if "timedemo:" in out or os.path.exists(csv):
        fail("--timedemo closed early: a summary or a CSV file: %r" % out)

    print("e2e: console, clipboard, 2 screenshots at %dx%d, %d demo frames timed: %s"
          % (size + (frames, lines[0])))
    return 0


if __name__ == "__main__":
    sys.exit(run_script("interaction_e2e.py", ("xdotool", "xclip"), test))
