"""The runs of bench/startup.sh, inside one X server: each start is timed from
just before exec to the first-paint time the program prints (both wall clock)."""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(exe, data, probe):
    env = dict(os.environ, TALLYBROOK_STARTUP_PROBE=probe)
    start = time.time_ns()
    out = subprocess.run([exe, "--data-dir", data, "--scale", "1"], env=env, capture_output=True,
                         text=True, timeout=60).stdout
    values = dict(line.split(" ", 1) for line in out.splitlines() if " " in line)
    return start, values


def main():
    exe, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    with tempfile.TemporaryDirectory() as data:
        run(exe, data, "startup")  # the first start writes the state files
        starts, rss = [], []
        for _ in range(runs):
            start, v = run(exe, data, "startup")
            starts.append((int(v["first-paint-ns"]) - start) / 1e6)
            rss.append(int(v["rss-kb"]) / 1024)
        _, keys = run(exe, data, "keys")
    print(f"exec to first paint: median {statistics.median(starts):.1f} ms "
          f"(min {min(starts):.1f}, max {max(starts):.1f}, {runs} runs)")
    print(f"resident memory after start-up: median {statistics.median(rss):.1f} MB")
    print(f"key press to repainted screen: median {float(keys['key-us-median']) / 1000:.3f} ms "
          f"(90th percentile {float(keys['key-us-p90']) / 1000:.3f} ms)")


main()
