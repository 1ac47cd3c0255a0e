#!/usr/bin/env python3
"""SIGTERM to a run of shell_demo, the smallest program on the shell:

  - two SIGTERMs back to back (what timeout(1) sends, to the run and then to
    its process group) are one request: the run ends in order every time,
    its settings saved, "shell_demo: interrupted", status 143;
  - a run whose shutdown is stuck (SHELL_DEMO_STALL_EXIT) ends at once on a
    second SIGTERM two seconds after the first, by the signal itself.

Usage: interrupt_test.py SHELL_DEMO. Exit 77 (skipped) without a display.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start(binary, config, stall=None):
    env = dict(os.environ, XDG_CONFIG_HOME=config, CANDLES_SHELL_TRACE="1")
    env.pop("SHELL_DEMO_STALL_EXIT", None)
    if stall:
        env["SHELL_DEMO_STALL_EXIT"] = str(stall)
    process = subprocess.Popen([binary, "--headless", "--frames", "100000000"], env=env,
                               stderr=subprocess.PIPE, text=True)
    # The first frame's title comes once the window and its context are up.
    lines = []
    for line in process.stderr:
        lines.append(line)
        if line.startswith("shell: title "):
            return process, lines
    process.wait()
    fail("the run ended (%s) before its window: %r" % (process.returncode, "".join(lines)))


def finish(process, lines, timeout):
    try:
        _, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the run did not end within %d s: %r" % (timeout, "".join(lines)))
    return "".join(lines) + err


def settings_of(config):
    path = os.path.join(config, "Orvax", "settings")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read().splitlines()


def back_to_back(binary, temp, runs=5):
    for run in range(runs):
        config = os.path.join(temp, "pair%d" % run)
        process, lines = start(binary, config)
        os.kill(process.pid, signal.SIGTERM)
        os.kill(process.pid, signal.SIGTERM)
        err = finish(process, lines, 60)
        what = "run %d of two SIGTERMs" % run
        if process.returncode != 143:
            fail("%s: status %d, expected 143: %r" % (what, process.returncode, err))
        shown = [l for l in err.splitlines() if not l.startswith("shell: ")]
        if shown != ["shell_demo: interrupted"]:
            fail("%s: standard error %r" % (what, shown))
        if "shell: exit" not in err.splitlines():
            fail("%s: no orderly shutdown: %r" % (what, err))
        saved = settings_of(config)
        if not saved or "MouseSpeed=5" not in saved:
            fail("%s: the settings were not saved: %r" % (what, saved))


def stuck_shutdown(binary, temp):
    config = os.path.join(temp, "stuck")
    process, lines = start(binary, config, stall=60)
    os.kill(process.pid, signal.SIGTERM)
    for line in process.stderr:
        lines.append(line)
        if line == "shell_demo: stalling in exit\n":
            break
    else:
        process.wait()
        fail("the run ended (%s) without stalling: %r" % (process.returncode, "".join(lines)))
    time.sleep(2)
    if process.poll() is not None:
        fail("the stalled run ended by itself (%d)" % process.returncode)
    os.kill(process.pid, signal.SIGTERM)
    err = finish(process, lines, 10)
    if process.returncode != -signal.SIGTERM:
        fail("the second SIGTERM: status %d, expected death by SIGTERM: %r"
             % (process.returncode, err))
    if "shell_demo: interrupted again while ending; ending at once" not in err.splitlines():
        fail("the second SIGTERM said nothing: %r" % err)
    if settings_of(config) is not None:
        fail("a run cut short in exit saved its settings")


def main():
    if len(sys.argv) != 2:
        print("usage: interrupt_test.py SHELL_DEMO", file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("skipped: no display", file=sys.stderr)
        return SKIP
    with tempfile.TemporaryDirectory() as temp:
        back_to_back(sys.argv[1], temp)
        stuck_shutdown(sys.argv[1], temp)
    print("interrupt: 5 runs ended in order by two SIGTERMs, a stuck one by a later SIGTERM")
    return 0


if __name__ == "__main__":
    sys.exit(main())
