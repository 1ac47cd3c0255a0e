"""Driving the real demo on the current X display for the end-to-end tests:
its run folder and home in a temporary directory, the window found by pid
and focused, keys sent with xdotool, the clipboard read with xclip."""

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
        if demo.stderr_file:
            with open(demo.stderr_file.name) as f:
                err = f.read()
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

    def __init__(self, binary, run_dir, env, args=(), stderr_path=None):
        self.stderr_file = open(stderr_path, "w") if stderr_path else None
        self.process = subprocess.Popen([binary] + list(args), cwd=run_dir, env=env,
                                        stdout=subprocess.PIPE,
                                        stderr=self.stderr_file or subprocess.PIPE, text=True)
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
        if self.stderr_file:
            self.stderr_file.close()
        return self.process.returncode, out, err

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        if self.stderr_file:
            self.stderr_file.close()


def save_shot(demo, folder, name):
    if not folder or not shutil.which("import"):
        return
    os.makedirs(folder, exist_ok=True)
    time.sleep(0.5)
    subprocess.run(["import", "-window", demo.window, os.path.join(folder, name)], timeout=30,
                   capture_output=True)


def make_home(temp):
    """A home folder with the XDG folders in temp: (environment, desktop)."""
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
    return env, desktop


def make_run_dir(temp, binary, build_dir, copied=()):
    """The demo's layout in temp: bin/ as the working directory with the
    shaders, ../Models and ../Textures; demo.log lands in bin/. Files of bin/
    are linked, except those named in copied, which may then be edited."""
    run_dir = os.path.join(temp, "bin")
    os.makedirs(run_dir)
    bin_dir = os.path.dirname(binary)
    for name in os.listdir(bin_dir):
        if os.path.isfile(os.path.join(bin_dir, name)) and not name.endswith(".log"):
            if name in copied:
                shutil.copyfile(os.path.join(bin_dir, name), os.path.join(run_dir, name))
            else:
                os.symlink(os.path.join(bin_dir, name), os.path.join(run_dir, name))
    for assets in ("Models", "Textures"):
        source = os.path.join(build_dir, assets)
        if os.path.isdir(source):
            os.symlink(source, os.path.join(temp, assets))
    return run_dir


def read_clipboard():
    clip = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
    return clip.stdout.decode("utf-8", "replace")


def copy_console(demo):
    """Ctrl+C in the open console; Ctrl is held across the C since the
    console reads its state when C arrives."""
    xdotool("keydown", "ctrl")
    time.sleep(0.3)
    xdotool("key", "c")
    time.sleep(0.3)
    xdotool("keyup", "ctrl")
    time.sleep(0.3)


def run_script(name, tools, test):
    """The exit status of test(binary, build_dir, temp) for the command line
    "name CANDLES BUILD_DIR": 2 for a bad one, SKIP when a tool of tools, a
    display or the binary is missing. temp is a fresh folder, removed again
    afterwards, and a demo still running then is killed."""
    if len(sys.argv) != 3:
        print("usage: %s CANDLES BUILD_DIR" % name, file=sys.stderr)
        return 2
    binary, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing or not os.path.isfile(binary) or not os.environ.get("DISPLAY"):
        print("SKIP: needs %s, a display and %s" % (", ".join(tools), binary))
        return SKIP
    temp = tempfile.mkdtemp(prefix="candles-e2e-")
    try:
        return test(binary, build_dir, temp)
    finally:
        for demo in running[:]:
            demo.kill()
        shutil.rmtree(temp, ignore_errors=True)
