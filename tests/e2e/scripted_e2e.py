#!/usr/bin/env python3
"""End-to-end test of the demo as scripts run it: exit statuses and
standard error.

  - every kind of --exec failure, a recording the disk does not take, and
    --timedemo of a file that cannot be played, against the status and the
    lines on standard error (a table);
  - SIGTERM and SIGINT to a long --headless run, and two SIGTERMs back to
    back (as timeout(1) sends them): status 143 or 130, "candles:
    interrupted", the changed setting saved beside the file's other lines,
    the demo being recorded closed, no screenshot;
  - kill -9 of a demo recording while the camera flies (keys held in a real
    window): the file keeps whole 24-byte records, many of them.

Usage: scripted_e2e.py CANDLES BUILD_DIR. Exit 77 (skipped) when xdotool, a
display or the binary is missing.
"""

import os
import signal
import subprocess
import sys
import time

from demo_driver import Demo, fail, make_home, make_run_dir, run_script, wait_for, xdotool

RECORD = 24


def run(binary, run_dir, env, args, timeout=120):
    """(status, stdout, stderr) of one headless run."""
    result = subprocess.run([binary, "--headless"] + args, cwd=run_dir, env=env,
                            capture_output=True, text=True, timeout=timeout)
    return result.returncode, result.stdout, result.stderr


def exec_failures(binary, run_dir, env):
    with open(os.path.join(run_dir, "empty.dem"), "wb"):
        pass
    with open(os.path.join(run_dir, "short.dem"), "wb") as f:
        f.write(b"\x01" * 10)
    os.mkdir(os.path.join(run_dir, "folder.dem"))
    with open(os.path.join(run_dir, "one.dem"), "wb") as f:
        f.write(b"\x00" * RECORD)
    not_a_demo = 'not a demo file: its size, 10 bytes, is not a multiple of 24'
    # (options, status, the lines standard error must hold, a line standard
    # output must hold); the runs go on to their last frame either way.
    cases = [
        (["--exec", "pos"], 0, [], "0, 170, -210"),
        (["--exec", "bogus"], 1, ['candles: --exec "bogus": Unknown command'], "Unknown command"),
        (["--exec", "setpos 5", "--exec", "pos"], 1,
         ['candles: --exec "setpos 5": Too few arguments'], "5, 170, -210"),
        (["--exec", "setspeed"], 1, ['candles: --exec "setspeed": Too few arguments'], None),
        (["--exec", "demoplay /missing.dem"], 1,
         ['candles: --exec "demoplay /missing.dem": Error playing demo',
          'candles: "/missing.dem": not found'], "Error playing demo"),
        (["--exec", "demoplay empty.dem"], 1, ['candles: "empty.dem": empty'], None),
        (["--exec", "demoplay short.dem"], 1, ['candles: "short.dem": ' + not_a_demo], None),
        (["--exec", "demoplay folder.dem"], 1,
         ['candles: "folder.dem": a folder, not a demo file'], None),
        (["--exec", "demoplay"], 1, ['candles: --exec "demoplay": No filename specified'], None),
        (["--exec", "demorec /missing/x.dem"], 1,
         ['candles: --exec "demorec /missing/x.dem": Error recording demo',
          'candles: "/missing/x.dem": No such file or directory'], None),
        # A full disk: the recording stops at the first record it cannot write.
        (["--exec", "demorec /dev/full"], 1,
         ['candles: Error recording demo',
          'candles: "/dev/full": No space left on device; recording stopped, 0 whole records in '
          'the file'], "Demo recording initialized"),
        (["--exec", "demorec r.dem", "--exec", "demoplay one.dem"], 1,
         ['candles: --exec "demoplay one.dem": Stop demo recording first'], None),
        (["--exec", "demoplay one.dem", "--exec", "demostop"], 0, [], "Demo play stopped"),
        (["--timedemo", "/missing.dem"], 1, ['candles: timedemo: "/missing.dem": not found'],
         None),
        (["--timedemo", "empty.dem"], 1, ['candles: timedemo: "empty.dem": empty'], None),
        (["--timedemo", "short.dem"], 1, ['candles: timedemo: "short.dem": ' + not_a_demo],
         None),
    ]
    for args, status, errors, output in cases:
        if args[0] != "--timedemo":
            args = ["--frames", "3"] + args
        code, out, err = run(binary, run_dir, env, args)
        what = " ".join(args)
        if code != status:
            fail("%s: exit status %d, expected %d; stderr: %s" % (what, code, status, err))
        lines = err.splitlines()
        for line in errors:
            if line not in lines:
                fail("%s: standard error lacks %r: %r" % (what, line, err))
        if status == 0 and err:
            fail("%s: standard error holds %r" % (what, err))
        for line in lines:
            if not line.startswith("candles: "):
                fail("%s: a line on standard error without the program's name: %r" % (what, line))
        if output and output not in out.splitlines():
            fail("%s: standard output lacks %r: %r" % (what, output, out))
    return len(cases)


def interrupted_runs(binary, run_dir, env):
    config = env["XDG_CONFIG_HOME"]
    settings = os.path.join(config, "Orvax", "settings")
    shot = os.path.join(run_dir, "never.png")
    demo = os.path.join(run_dir, "interrupted.dem")
    for sig, status, count in ((signal.SIGTERM, 143, 1), (signal.SIGINT, 130, 1),
                               (signal.SIGTERM, 143, 2)):
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w") as f:
            f.write("# kept by every save\nMouseSpeed=7\n")
        process = subprocess.Popen(
            [binary, "--headless", "--frames", "1000000", "--fixed-step", "0.0166",
             "--screenshot", shot, "--exec", "vsync 1", "--exec", "demorec " + demo],
            cwd=run_dir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The commands' answers come once the demo has loaded and runs frames.
        answer = process.stdout.readline()
        if "VSync 1" not in answer:
            process.kill()
            fail("the run started with %r" % answer)
        wait_for(lambda: os.path.exists(demo) and os.path.getsize(demo) >= RECORD, 30,
                 "the recording's first record")
        time.sleep(0.5)
        for _ in range(count):
            process.send_signal(sig)
        name = sig.name if count == 1 else "two %ss" % sig.name
        try:
            out, err = process.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            fail("%s did not end the run" % name)
        if process.returncode != status:
            fail("%s: exit status %d, expected %d: %s" % (name, process.returncode, status, err))
        if err != "candles: interrupted\n":
            fail("%s: standard error %r" % (name, err))
        if os.path.exists(shot):
            fail("%s: a screenshot of a frame that was not the last" % name)
        with open(settings) as f:
            saved = f.read().splitlines()
        for line in ("# kept by every save", "MouseSpeed=7", "VSync=1"):
            if line not in saved:
                fail("%s: the settings lack %r: %r" % (name, line, saved))
        if os.path.exists(settings + ".tmp"):
            fail("%s: settings.tmp left behind" % name)
        # The camera stood still: the one pose of the first frame, closed whole.
        if os.path.getsize(demo) != RECORD:
            fail("%s: the demo file has %d bytes" % (name, os.path.getsize(demo)))
        os.remove(demo)
        os.remove(settings)


def killed_recording(binary, run_dir, env):
    demo_file = os.path.join(run_dir, "killed.dem")
    demo = Demo(binary, run_dir, env, ["--exec", "demorec " + demo_file])
    demo.find_window()
    for key in ("Up", "Right"):
        demo.hold(key, 0.8)
    wait_for(lambda: os.path.getsize(demo_file) >= 10 * RECORD, 30, "ten records")
    xdotool("keydown", "Left")  # still flying when it is killed
    time.sleep(0.3)
    demo.process.send_signal(signal.SIGKILL)
    demo.process.wait(timeout=30)
    xdotool("keyup", "Left")
    demo.kill()
    size = os.path.getsize(demo_file)
    if size % RECORD or size < 10 * RECORD:
        fail("the killed recording left %d bytes" % size)
    return size // RECORD


def test(binary, build_dir, temp):
    env, _ = make_home(temp)
    run_dir = make_run_dir(temp, binary, build_dir)
    cases = exec_failures(binary, run_dir, env)
    interrupted_runs(binary, run_dir, env)
    records = killed_recording(binary, run_dir, env)
    print("scripted: %d runs with their statuses, SIGTERM, SIGINT and two SIGTERMs, %d records "
          "after kill -9" % (cases, records))
    return 0


if __name__ == "__main__":
    sys.exit(run_script("scripted_e2e.py", ("xdotool",), test))
