#!/usr/bin/env python3
"""The speed goals in one run: every row beside its peer or its goal.

Runs the raster and image engine benchmarks (each prints its rows beside an interleaved peer),
the page view repaint, the slide show (several runs, as its slowest frame is the one a viewer
sees) and the start-up benchmark, then prints one table of them all. Build the benchmarks first
(Release, -DVISTELLE_BENCH=ON):

    bench/speed_table.py [build directory, default build-release]
"""
import json
import os
import re
import statistics
import subprocess
import sys

SHOW_RUNS = 5
COPY_FILTER = "BitBlt[0-9x]*/(SRCCOPY|pixman_blt)"
COPY_ROWS = "BitBlt SRCCOPY"
COPY_REPETITIONS = 31
PAGE_VIEW_GOAL_MS = 2.0
SHOW_SLOWEST_GOAL_MS = 4.0


def run(command, **kwargs):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True,
                          **kwargs)
    return done.stdout


ROW = re.compile(r"^(.*?)\s{2,}([\d.]+)\s+([\d.]+)\s+([\d.]+x)\s+([\d.]+x)(.*)$")


def peer_rows(output):
    """The table a peer benchmark prints at its end: the lines after its 'work (median' header,
    its rows set in this table's columns and its closing remarks as they are."""
    rows, inside = [], False
    for line in output.splitlines():
        if line.startswith("work (median"):
            inside = True
        elif inside and line.strip():
            row = ROW.match(line)
            rows.append(f"{row[1]:78} {row[2]:>10} {row[3]:>10} {row[4]:>7} {row[5]:>6}{row[6]}" if row else line.rstrip())
    return rows


def counters(output, name):
    report = json.loads(output)
    for entry in report["benchmarks"]:
        if entry["name"].startswith(name):
            return entry
    raise RuntimeError(f"{name} did not run")


def verdict(value, goal):
    return "ok" if value <= goal else "over the goal"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-release")
    bench = os.path.join(build, "bench")
    here = os.path.dirname(os.path.abspath(__file__))
    lines = []
    for program in ("bench_raster", "bench_imaging"):
        output = run([os.path.join(bench, program)], cwd=bench)
        lines += peer_rows(output)
    # The whole-picture copies run as fast as their peer's, where nine repetitions on a shared
    # machine scatter the ratio by some five percent either way: they are measured again with
    # more, and those rows take the place of the first run's.
    copies = peer_rows(run([os.path.join(bench, "bench_raster"), f"--benchmark_filter={COPY_FILTER}",
                            f"--benchmark_repetitions={COPY_REPETITIONS}", "--benchmark_enable_random_interleaving=true",
                            "--benchmark_report_aggregates_only=true"], cwd=bench))
    copies = [row + f"  ({COPY_REPETITIONS} repetitions)" for row in copies if row.startswith(COPY_ROWS)]
    lines = [row for row in lines if not row.startswith(COPY_ROWS)]
    lines[2:2] = copies

    views = run([os.path.join(bench, "bench_views"), "--benchmark_format=json"], cwd=bench)
    repaint = [e for e in json.loads(views)["benchmarks"] if e.get("aggregate_name") == "median"][0]
    page_ms = repaint["cpu_time"]

    medians, slowest = [], []
    for _ in range(SHOW_RUNS):
        show = counters(run([os.path.join(bench, "bench_show"), "--benchmark_format=json"], cwd=bench),
                        "BM_ShowFrames")
        medians.append(show["median_cpu_ms"])
        slowest.append(show["slowest_cpu_ms"])

    startup = run([sys.executable, os.path.join(here, "startup_bench.py"), os.path.join(build, "bin", "vistelle")])

    print(f"{'work':78} {'ours':>10} {'peer':>10} {'ratio':>7} {'goal':>6}")
    for line in lines:
        print(line)
    print(f"{'page view repaint, 1920x1080, 200 objects (median CPU ms)':78} {page_ms:10.3f}"
          f"{'':19} {PAGE_VIEW_GOAL_MS:5.1f} ms  ({verdict(page_ms, PAGE_VIEW_GOAL_MS)})")
    print(f"{'slide show, median frame (CPU ms, median of runs)':78} {statistics.median(medians):10.3f}")
    for label, value in (("median of runs", statistics.median(slowest)), ("slowest run", max(slowest))):
        print(f"{'slide show, slowest frame (CPU ms, ' + label + ')':78} {value:10.3f}"
              f"{'':19} {SHOW_SLOWEST_GOAL_MS:5.1f} ms  ({verdict(value, SHOW_SLOWEST_GOAL_MS)})")
    print("start-up, process start to the welcome screen shown (median of ten):")
    print(startup.rstrip())


if __name__ == "__main__":
    main()
