"""The runs of bench/startup.sh, inside one X server: each start is watched by
the observer, which prints its figures as "name value" lines."""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(observer, command, presses):
    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    out = subprocess.run([observer, "--keys", str(presses), "--"] + command, env=env,
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        sys.exit(f"startup.sh: {' '.join(command)}: {out.stderr.strip()}")
    figures = {"key-us": []}
    for line in out.stdout.splitlines():
        name, value = line.split(" ", 1)
        if name == "key-us":
            figures[name].append(float(value))
        else:
            figures[name] = float(value)
    return figures


def main():
    observer, exe, bare, linked = (os.path.abspath(a) for a in sys.argv[1:5])
    runs, presses = int(sys.argv[5]), int(sys.argv[6])
    other = os.path.abspath(sys.argv[7]) if len(sys.argv) > 7 else None
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as data2:
        commands = {"program": [exe, "--data-dir", data, "--scale", "1"], "bare": [bare],
                    "linked": [linked]}
        if other:
            commands["other"] = [other, "--data-dir", data2, "--scale", "1"]
        for command in commands.values():  # warm-up; the program writes its state files
            run(observer, command, 0)
        results = {name: [] for name in commands}
        names = list(commands)
        for round_ in range(runs):
            # Each command takes each place in turn: a start right after another
            # program's exit (its files written, its window torn down) runs slower.
            shift = round_ % len(names)
            for name in names[shift:] + names[:shift]:
                time.sleep(0.2)
                results[name].append(run(observer, commands[name], presses))

    def median(name, figure, scale=1.0):
        if figure == "key-us":
            values = [v for r in results[name] for v in r[figure]]
        else:
            values = [r[figure] for r in results[name]]
        return statistics.median(values) * scale if values else float("nan")

    rows = [("exec to first paint", "first-paint-ms", 1.0, "ms", 1),
            ("exec to settled (last paint before 300 ms of quiet)", "settled-ms", 1.0, "ms", 1),
            ("RSS 1 s after the first paint", "rss-kb", 1 / 1024, "MB", 1),
            ("PSS 1 s after the first paint", "pss-kb", 1 / 1024, "MB", 1),
            ("key press to repaint", "key-us", 1 / 1000, "ms", 2)]
    print(f"medians of {runs} interleaved runs ({presses} key presses each)")
    print("| figure | Tallybrook | bare Qt window | bare Qt window + program's libraries "
          "| ratio to bare | ratio to bare + libraries |")
    print("|---|---|---|---|---|---|")
    for title, figure, scale, unit, digits in rows:
        p, b, l = (median(n, figure, scale) for n in ("program", "bare", "linked"))
        print(f"| {title} | {p:.{digits}f} {unit} | {b:.{digits}f} {unit} | {l:.{digits}f} {unit} "
              f"| {p / b:.2f} | {p / l:.2f} |")
    if other:
        print(f"\nagainst the other build, {other}")
        print("| figure | Tallybrook | other build | ratio |")
        print("|---|---|---|---|")
        for title, figure, scale, unit, digits in rows:
            p, o = median("program", figure, scale), median("other", figure, scale)
            print(f"| {title} | {p:.{digits}f} {unit} | {o:.{digits}f} {unit} | {p / o:.2f} |")


main()
