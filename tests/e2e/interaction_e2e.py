#!/usr/bin/env python3
"""End-to-end test of the interaction layer on the real demo.

Runs build/bin/candles on the current X display with HOME and the XDG folders
in a temporary directory, and drives it with xdotool: the console (with
completion and recall) and a clipboard copy read back through xclip, two screenshots with F9, a demo
recorded with demorec/demostop and then played with --timedemo.

Usage: interaction_e2e.py CANDLES BUILD_DIR. Exit 77 (skipped) when xdotool,
xclip, a display or the binary is missing. With CANDLES_E2E_SHOTS=DIR set it
also saves pictures of the overlay (counter, menu, console) there with
ImageMagick's import.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77


running = []  # the demo being driven, for its output on failure


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    for demo in running:
        if demo.process.poll() is None:
            demo.process.kill()
        out, err = demo.process.communicate()
        print("demo output:\n%s%s" % (out[-2000:], err[-4000:]), file=sys.stderr)
    sys.exit(1)


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        fail("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout.strip()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail("%s is not a PNG file" % path)
    return struct.unpack(">II", head[16:24])


def wait_for(condition, timeout, what):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


class Demo:
    """One run of the demo with its window found and focused."""

    def __init__(self, binary, run_dir, env, args=()):
        self.process = subprocess.Popen([binary] + list(args), cwd=run_dir, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = None
        running[:] = [self]

    def find_window(self):
        def search():
            if self.process.poll() is not None:
                out, err = self.process.communicate()
                fail("the demo ended early (%d): %s" % (self.process.returncode, err.strip()))
            ids = xdotool("search", "--onlyvisible", "--pid", self.process.pid, check=False).split()
            return ids[0] if ids else None
        self.window = wait_for(search, 60, "the demo's window")

        def focused():
            xdotool("windowfocus", "--sync", self.window, check=False)
            return xdotool("getwindowfocus", check=False) == self.window
        wait_for(focused, 30, "the keyboard focus")
        # Frames are running once the title shows the client size.
        wait_for(lambda: re.fullmatch(r"\d+x\d+", self.title()), 30, "the window title")
        time.sleep(1.5)  # first frames (shader compilation on a software renderer)

    def title(self):
        return xdotool("getwindowname", self.window, check=False)

    def client_size(self):
        w, h = self.title().split("x")
        return int(w), int(h)

    def key(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, text):
        xdotool("type", "--delay", 40, text)
        time.sleep(0.2)

    def hold(self, key, seconds):
        xdotool("keydown", key)
        time.sleep(seconds)
        xdotool("keyup", key)
        time.sleep(0.2)

    def command(self, text):
        self.type(text)
        self.key("Return")

    def wait_exit(self, timeout=60):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            fail("the demo did not exit")
        running.clear()
        return self.process.returncode, out, err

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()


def save_shot(demo, folder, name):
    if not folder or not shutil.which("import"):
        return
    os.makedirs(folder, exist_ok=True)
    time.sleep(0.5)
    subprocess.run(["import", "-window", demo.window, os.path.join(folder, name)], timeout=30,
                   capture_output=True)


def main():
    if len(sys.argv) != 3:
        print("usage: interaction_e2e.py CANDLES BUILD_DIR", file=sys.stderr)
        return 2
    binary, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = [tool for tool in ("xdotool", "xclip") if not shutil.which(tool)]
    if missing or not os.path.isfile(binary) or not os.environ.get("DISPLAY"):
        print("SKIP: needs xdotool, xclip, a display and %s" % binary)
        return SKIP
    shots = os.environ.get("CANDLES_E2E_SHOTS")

    temp = tempfile.mkdtemp(prefix="candles-e2e-")
    demo = None
    try:
        home = os.path.join(temp, "home")
        config = os.path.join(home, ".config")
        desktop = os.path.join(home, "Bureau")
        for folder in (config, desktop):
            os.makedirs(folder)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_DESKTOP_DIR="$HOME/Bureau"\n')
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))

        # The demo's layout: bin/ as the working directory with the shaders,
        # ../Models and ../Textures; demo.log lands in bin/.
        run_dir = os.path.join(temp, "bin")
        os.makedirs(run_dir)
        bin_dir = os.path.dirname(binary)
        for name in os.listdir(bin_dir):
            if os.path.isfile(os.path.join(bin_dir, name)) and not name.endswith(".log"):
                os.symlink(os.path.join(bin_dir, name), os.path.join(run_dir, name))
        for assets in ("Models", "Textures"):
            source = os.path.join(build_dir, assets)
            if os.path.isdir(source):
                os.symlink(source, os.path.join(temp, assets))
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
        # Ctrl is held across the C: the console reads its state when C arrives.
        xdotool("keydown", "ctrl")
        time.sleep(0.3)
        xdotool("key", "c")
        time.sleep(0.3)
        xdotool("keyup", "ctrl")
        time.sleep(0.3)
        expected = (">setpos 10, -20.5, 30\r\nCommand OK\r\n>pos\r\n10, -20.5, 30\r\n"
                    ">setspeed 900\r\nCommand OK\r\n>pos\r\n10, -20.5, 30\r\n"
                    "setpos setangles setspeed\r\n")
        def clipboard():
            clip = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
            clipboard.text = clip.stdout.decode("utf-8", "replace")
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
        print("e2e: console, clipboard, 2 screenshots at %dx%d, %d demo frames timed: %s"
              % (size + (frames, lines[0])))
        return 0
    finally:
        if demo:
            demo.kill()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
