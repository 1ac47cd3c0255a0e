#!/usr/bin/env python3
"""The demo's frame on the OpenGL ES 3.0 path (--gles) against the default
desktop path: each round plays one orbit demo with --timedemo on each path,
in turn, in processes of their own with a fresh settings folder, and the
medians over the rounds of each run's median frame time are compared, and
so is the processor time the whole process took per frame (all its threads,
llvmpipe's among them), which the machine's other load moves less.

    python3 bench/gles_frame_cost.py [BIN_DIR] [--rounds N] [--records N]

Run it where a display is (or under xvfb-run); BIN_DIR defaults to
build/bin, where the demo finds its assets."""
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    args = sys.argv[1:]
    rounds, records, bin_dir = 7, 1200, os.path.join(HERE, "..", "build", "bin")
    i = 0
    while i < len(args):
        if args[i] == "--rounds":
            rounds = int(args[i + 1])
            i += 2
        elif args[i] == "--records":
            records = int(args[i + 1])
            i += 2
        else:
            bin_dir = args[i]
            i += 1
    with tempfile.TemporaryDirectory() as tmp:
        demo = os.path.join(tmp, "orbit.dem")
        subprocess.run([sys.executable, os.path.join(HERE, "orbit_demo.py"), demo, str(records)],
                       check=True)
        medians = {"default": [], "gles": []}
        cpu = {"default": [], "gles": []}
        for r in range(rounds):
            for path in ("default", "gles"):
                env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, f"config{r}{path}"))
                cmd = ["./candles", "--timedemo", demo] + (["--gles"] if path == "gles" else [])
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                out = subprocess.run(cmd, cwd=bin_dir, env=env, capture_output=True, text=True,
                                     timeout=300)
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
                seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
                cpu[path].append(1000 * seconds / records)
                m = re.search(r"median ([0-9.]+) ms", out.stdout + out.stderr)
                if out.returncode != 0 or not m:
                    sys.exit(f"{path}: {out.stdout}{out.stderr}")
                medians[path].append(float(m.group(1)))
        d = statistics.median(medians["default"])
        g = statistics.median(medians["gles"])
        print(f"{rounds} rounds of {records} frames, median of the median frame times")
        print(f"default  {d:.2f} ms   {' '.join(f'{v:.2f}' for v in medians['default'])}")
        print(f"--gles   {g:.2f} ms   {' '.join(f'{v:.2f}' for v in medians['gles'])}")
        print(f"ratio --gles / default: {g / d:.3f}")
        dc = statistics.median(cpu["default"])
        gc = statistics.median(cpu["gles"])
        print(f"processor time per frame (whole run / frames): default {dc:.2f} ms, "
              f"--gles {gc:.2f} ms, ratio {gc / dc:.3f}")


if __name__ == "__main__":
    main()
