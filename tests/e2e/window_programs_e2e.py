#!/usr/bin/env python3
"""Framework programs in a real window on the current X display, driven with
xdotool and looked at through their pixels.

Usage: window_programs_e2e.py CASE PROGRAM [ARGS...]
  switch  (any program) the menu opened and closed in a window, in
          fullscreen after Alt+Enter and in a window again after a second
          Alt+Enter: its text must look the same each time (glyphs, not the
          solid blocks of a font texture lost with the first window), and the
          program must still be drawing after the switches (the menu shows
          and goes again); then Escape closes it with status 0.
  probe   tests/framework's window_probe: the switches with its own text
          checked the same way and its moving square still moving; the
          console opened and a command typed; its own key rebound on the
          Controls page and pressed; characters typed outside the console; a
          resize; Escape.
A case that fails is run once more from the start, and a second failure
fails the test: llvmpipe, under a loaded processor, has been seen never to
finish a frame after a window was made (the failure then says the main
thread waits in the GL driver, with its stack), and keys that reach a window
late under load can arrive twice. A fault of the program fails both runs.
Exit 77 (skipped) without xdotool, ImageMagick or a display. With
CANDLES_E2E_SHOTS=DIR set the screenshots are kept there.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
temp = None
process = None
log_path = None


class DriverStall(Exception):
    """The case failed once: run it again from the start."""


attempts_left = 1


def main_thread_cpu(pid):
    """The main thread's processor time in clock ticks, None once it is gone."""
    try:
        with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return None


def main_thread_stack(pid):
    """The main thread's backtrace as gdb reads it, or "" without gdb."""
    if not shutil.which("gdb"):
        return ""
    try:
        result = subprocess.run(["gdb", "-batch", "-nx", "-p", str(pid), "-ex", "bt"],
                                capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return ""
    return "\n".join(l for l in result.stdout.splitlines() if l.startswith("#"))


def stalled_in_driver(pid):
    """Whether the main thread has sat in the GL driver's wait, using no
    processor time, for three seconds. Under a loaded processor llvmpipe has
    been seen never to finish a frame after a window was made (its
    rasterizer threads idle at their barrier but one), with nothing of the
    program holding it; a program that merely stops drawing keeps its main
    thread busy or waits elsewhere."""
    before = main_thread_cpu(pid)
    time.sleep(3)
    after = main_thread_cpu(pid)
    if before is None or after is None or after != before:
        return False
    stack = main_thread_stack(pid)
    frames = stack.splitlines()
    waiting = any("pthread_cond_wait" in f or "futex" in f for f in frames[:6])
    in_driver = any(re.search(r"dri\.so|libgallium|llvmpipe", f) for f in frames[:12])
    if waiting and in_driver:
        print("the main thread waits in the GL driver, idle for 3 s:\n" + stack, file=sys.stderr)
        return True
    return False


def fail(message):
    global attempts_left
    print("FAIL: " + message, file=sys.stderr)
    if process and process.poll() is None:
        stalled_in_driver(process.pid)
        process.kill()
        process.wait()
    if log_path and os.path.exists(log_path):
        with open(log_path, errors="replace") as f:
            print("program output:\n" + f.read()[-4000:], file=sys.stderr)
    if attempts_left > 0:
        attempts_left -= 1
        raise DriverStall()
    sys.exit(1)


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                            timeout=30)
    if check and result.returncode != 0:
        fail("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout.strip()


def wait_for(condition, timeout, what):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def output():
    with open(log_path, errors="replace") as f:
        return f.read()


def passes():
    return re.findall(r"^shell: window pass (\w+) (\d+)x(\d+)$", output(), re.M)


class Window:
    """The program's live window: found by pid, focused, read back."""

    def __init__(self):
        self.id = None

    def find(self):
        def search():
            if process.poll() is not None:
                fail("the program ended early with status %d" % process.returncode)
            for w in xdotool("search", "--onlyvisible", "--pid", process.pid, check=False).split():
                if xdotool("getwindowgeometry", w, check=False):
                    return w
            return None
        self.id = wait_for(search, 60, "the program's window")

        # Keys sent while the window is being mapped can be lost: focus it
        # and wait until it has it, and until frames run (the title shows the
        # client size once the window has a size).
        def focused():
            xdotool("windowfocus", "--sync", self.id, check=False)
            return xdotool("getwindowfocus", check=False) == self.id
        wait_for(focused, 30, "the keyboard focus")
        wait_for(lambda: re.fullmatch(r"\d+x\d+", xdotool("getwindowname", self.id, check=False)),
                 30, "the window's title")
        time.sleep(1.0)

    def size(self):
        geometry = xdotool("getwindowgeometry", "--shell", self.id)
        values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"]), int(values["X"]), int(values["Y"])

    def pixels(self, name):
        """(width, height, RGB bytes) of what the screen shows in the window."""
        width, height, x, y = self.size()
        png = os.path.join(temp, name + ".png")
        for _ in range(20):
            shot = subprocess.run(["import", "-window", "root", "-crop",
                                   "%dx%d+%d+%d" % (width, height, x, y), "+repage", png],
                                  capture_output=True, timeout=30)
            if shot.returncode == 0:
                break
            time.sleep(0.3)
        else:
            fail("import: " + shot.stderr.decode(errors="replace"))
        shots = os.environ.get("CANDLES_E2E_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            shutil.copy(png, os.path.join(shots, name + ".png"))
        raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                             timeout=30).stdout
        if len(raw) != width * height * 3:
            fail("%s: %d bytes for %dx%d" % (name, len(raw), width, height))
        return width, height, raw

    # The virtual-key codes the shell's trace names key-downs by.
    CODES = {"F1": 112, "Tab": 9, "Return": 13, "Escape": 27, "Up": 38, "Down": 40,
             "j": 74, "k": 75}

    def key(self, *keys):
        """Each key once, seen arriving in the program's trace: a key lost
        while another window had the focus is sent again."""
        for k in keys:
            code = self.CODES.get(k)
            line = "shell: key down %d\n" % code if code else None
            before = output().count(line) if line else 0
            for _ in range(5):
                xdotool("key", "--clearmodifiers", k)
                if not line:
                    break
                # Sent again only when surely lost: a key that was only slow
                # (a loaded processor, a first frame of a new window) would
                # arrive twice, and F1 or Tab twice closes what it opened.
                end = time.time() + 8
                while time.time() < end and output().count(line) == before:
                    time.sleep(0.05)
                if output().count(line) > before:
                    break
                self.find()
            else:
                fail("the key %s never arrived" % k)
            time.sleep(0.25)

    def type(self, text):
        xdotool("type", "--delay", 60, text)
        time.sleep(0.3)


def text_pixels(shot, box):
    """In box, given in fractions of the window (x0, y0, x1, y1): the share
    of its pixels in the text colours (white, or the menu's yellow), and the
    longest horizontal run of them as a fraction of the window's width."""
    width, height, raw = shot
    x0, y0, x1, y1 = (int(box[0] * width), int(box[1] * height), int(box[2] * width),
                      int(box[3] * height))
    count = longest = 0
    for y in range(y0, y1):
        row = raw[(y * width + x0) * 3:(y * width + x1) * 3]
        run = 0
        for i in range(0, len(row), 3):
            r, g, b = row[i], row[i + 1], row[i + 2]
            if r > 235 and g > 235 and (b > 235 or b < 40):
                count += 1
                run += 1
                longest = max(longest, run)
            else:
                run = 0
    return count / float((x1 - x0) * (y1 - y0)), longest / float(width)


def bright(shot, box):
    return text_pixels(shot, box)[0]


def toggle(window, count):
    """Alt+Enter until the program has made count window passes; sent again
    when it was lost (another window took the focus)."""
    for _ in range(5):
        window.key("alt+Return")
        end = time.time() + 15
        while time.time() < end and len(passes()) < count:
            time.sleep(0.1)
        if len(passes()) >= count:
            window.find()
            return
        window.find()
    fail("Alt+Enter made no window pass %d" % count)


MENU_BOX = (0.1, 0.3, 0.9, 0.7)  # the root page's three rows


# Glyph strokes are thin: no run of text colour in them is longer than a
# letter is wide. The solid blocks a lost font texture draws instead run the
# width of a word.
LONGEST_STROKE = 0.12


def menu_text(window, name):
    """The menu's text share in its box (with the menu open less without);
    fails if the menu's text is drawn as blocks, and if it is not drawn,
    which would mean the program no longer draws."""
    closed = bright(window.pixels(name + "-closed"), MENU_BOX)
    window.key("F1")
    time.sleep(0.8)
    # Another test's window may cover ours for a while.
    for _ in range(10):
        shown, longest = text_pixels(window.pixels(name + "-menu"), MENU_BOX)
        if shown - closed >= 0.01:
            break
        time.sleep(0.5)
    window.key("F1")
    time.sleep(0.5)
    if shown - closed < 0.01:
        fail("%s: no menu shown after F1 (text share %.4f, %.4f without it)" %
             (name, shown, closed))
    if longest > LONGEST_STROKE:
        fail("%s: the menu's text has solid runs %.2f of the window wide: blocks, not glyphs" %
             (name, longest))
    return shown - closed


def check_like(what, value, reference):
    # The same text covers about the same share of its box at any size.
    if not (0.6 * reference <= value <= 1.5 * reference):
        fail("%s: text covers %.4f of its box, against %.4f in the first window" %
             (what, value, reference))


def switches(window, own_text=None):
    """Windowed, fullscreen, windowed: the menu's text (and own_text(name)'s
    share) alike in all three."""
    menu = [menu_text(window, "windowed")]
    own = [own_text("windowed")] if own_text else []
    if menu[0] < 0.01:
        fail("no menu text in the first window (%.4f)" % menu[0])
    toggle(window, 2)
    if passes()[-1][0] != "fullscreen":
        fail("the second window pass is %s" % " ".join(passes()[-1]))
    menu.append(menu_text(window, "fullscreen"))
    if own_text:
        own.append(own_text("fullscreen"))
    toggle(window, 3)
    if passes()[-1][0] != "windowed":
        fail("the third window pass is %s" % " ".join(passes()[-1]))
    menu.append(menu_text(window, "windowed-again"))
    if own_text:
        own.append(own_text("windowed-again"))
    print("menu text: %s" % " ".join("%.4f" % m for m in menu))
    if own_text:
        print("own text: %s" % " ".join("%.4f" % m for m in own))
        check_like("the program's text in fullscreen", own[1], own[0])
        check_like("the program's text after fullscreen", own[2], own[0])


def close(window):
    window.key("Escape")
    try:
        status = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("Escape did not end the program")
    if status != 0:
        fail("exit status %d after Escape" % status)


def run_switch(window):
    switches(window)
    close(window)


def probe(window):
    def own_text(name):
        share, longest = text_pixels(window.pixels(name + "-probe"), (0.29, 0.39, 0.72, 0.53))
        if longest > LONGEST_STROKE:
            fail("%s: \"PROBE\" has solid runs %.2f of the window wide" % (name, longest))
        return share
    switches(window, own_text)

    # Still drawing: the square crosses the bottom band once a second.
    def square_x(name):
        width, height, raw = window.pixels(name)
        y = int(0.93 * height)
        xs = [x for x in range(width) if raw[(y * width + x) * 3] > 200]
        return sum(xs) / len(xs) if xs else None
    for _ in range(10):
        first = square_x("square-1")
        time.sleep(0.35)
        second = square_x("square-2")
        if first is not None and second is not None and abs(first - second) >= 2:
            break
    else:
        fail("the square does not move after the switches: %s, %s" % (first, second))

    # The console: a command of the program's, typed.
    window.key("Tab")
    window.type("probe hello")
    window.key("Return", "Tab")
    wait_for(lambda: "probe: hello" in output(), 10, "the console command's output")

    # Characters typed outside the console reach onChar.
    window.type("abc")

    # The program's key, rebound in Configure > Controls (its last entry).
    window.key("F1", "Down", "Return", "Down", "Return", "Up", "Return")
    time.sleep(0.5)
    window.pixels("controls")  # scrolled to its last entry, waiting for the key
    window.key("j")
    window.key("Escape", "Escape", "Escape")
    window.key("j")
    wait_for(lambda: "colour key 74" in output(), 10, "the rebound key")
    for _ in range(10):
        width, height, raw = window.pixels("green")
        corner = raw[(10 * width + width - 10) * 3:(10 * width + width - 10) * 3 + 3]
        if corner[1] > corner[2] and corner[1] > 50:
            break
        time.sleep(0.5)
    else:
        fail("the rebound key did not turn the frame green: %s" % list(corner))
    window.key("k")  # no longer the key
    time.sleep(0.5)
    if output().count("colour key") != 1:
        fail("the old key still acts: %s" % re.findall(r"colour key \d+", output()))

    # A resize: the new client size reaches the program and the frame fills it.
    xdotool("windowsize", window.id, 640, 480)
    wait_for(lambda: "size 640x480" in output(), 10, "the resize")
    for _ in range(10):
        time.sleep(0.5)
        width, height, raw = window.pixels("resized")
        i = ((height - 5) * width + width - 5) * 3
        corner = raw[i:i + 3]
        if (width, height) == (640, 480) and corner[1] > corner[0] and corner[1] > 50:
            break
    else:
        fail("the resized window is %dx%d, its bottom right corner %s" %
             (width, height, list(corner)))

    close(window)
    typed = re.search(r"^typed: (.*)$", output(), re.M)
    if not typed or "abc" not in typed.group(1):
        fail("onChar did not get the typed text: %r" % (typed.group(1) if typed else None))


def main():
    global temp, process, log_path
    if len(sys.argv) < 3 or sys.argv[1] not in ("switch", "probe"):
        print(__doc__, file=sys.stderr)
        return 2
    case, program, args = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    tools = ("xdotool", "import", "convert")
    if not os.environ.get("DISPLAY") or not all(shutil.which(t) for t in tools):
        print("SKIP: needs a display, xdotool and ImageMagick")
        return SKIP
    while True:
        try:
            return run_case(case, program, args)
        except DriverStall:
            print("running the case once more from the start", file=sys.stderr)


def run_case(case, program, args):
    global temp, process, log_path
    temp = tempfile.mkdtemp(prefix="candles-window-")
    try:
        config = os.path.join(temp, "config")
        os.makedirs(config)
        env = dict(os.environ, XDG_CONFIG_HOME=config, CANDLES_SHELL_TRACE="1")
        log_path = os.path.join(temp, "output.txt")
        with open(log_path, "w") as log:
            process = subprocess.Popen([program] + args, cwd=os.path.dirname(program), env=env,
                                       stdout=log, stderr=subprocess.STDOUT)
        window = Window()
        window.find()
        (probe if case == "probe" else run_switch)(window)
        print("PASS")
        return 0
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
