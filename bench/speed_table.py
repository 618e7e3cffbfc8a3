#!/usr/bin/env python3
"""The speed goals in one run: every row beside its peer or its goal.

Runs the raster and image engine benchmarks (each prints its rows beside an interleaved peer),
the page view repaint, the slide show (several runs, as its slowest frame is the one a viewer
sees), saving and opening presentations of many slides, the peak resident size at 30, 300 and
3,000 slides (a process each), compound files beside libgsf, printing through the print manager
beside the PostScript engine alone and the start-up benchmark, then prints one table of them
all with the machine's load before and after. Build the benchmarks first (Release or
RelWithDebInfo, -DVISTELLE_BENCH=ON):

    bench/speed_table.py [build directory, default build-release]
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

SHOW_RUNS = 5
COPY_FILTER = "BitBlt[0-9x]*/(SRCCOPY|pixman_blt)"
COPY_ROWS = "BitBlt SRCCOPY"
COPY_REPETITIONS = 31
PAGE_VIEW_GOAL_MS = 2.0
SHOW_SLOWEST_GOAL_MS = 4.0
SAVE_PER_SLIDE_GOAL_MS = 0.1
OPEN_PER_SLIDE_GOAL_MS = 0.05
SAVE_3000_GOAL_S = 0.3
PRINT_MANAGER_GOAL = 2.0
PEAK_SLIDES = (30, 300, 3000)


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


def benchmarks_of(bench, program, *args):
    """The benchmarks a run reports in its JSON output file (its standard output may hold more)."""
    with tempfile.TemporaryDirectory() as home:
        out = os.path.join(home, "out.json")
        run([os.path.join(bench, program), f"--benchmark_out={out}", "--benchmark_out_format=json", *args],
            cwd=bench, env=dict(os.environ, HOME=home))
        with open(out) as f:
            return {entry["name"]: entry for entry in json.load(f)["benchmarks"]}


def goal_row(work, value, unit, goal):
    return f"{work:78} {value:10.3f}{'':19} {goal:5.2f} {unit}  ({verdict(value, goal)})"


def document_rows(bench):
    """Saving and opening presentations, the peak resident size, compound files and printing."""
    lines = []
    runs = benchmarks_of(bench, "bench_document", "--benchmark_filter=Save|Open")
    for slides in (300, 600):
        entry = runs[f"BM_SavePresentation/{slides}/real_time"]
        lines.append(goal_row(f"save a presentation again, per slide ({slides} slides of five frames, ms)",
                              entry["per_slide"] * 1e3, "ms", SAVE_PER_SLIDE_GOAL_MS))
    entry = runs["BM_SavePresentation/3000/real_time"]
    lines.append(goal_row("save 3,000 slides (15,000 frames), s", entry["real_time"] / 1e3, "s ", SAVE_3000_GOAL_S))
    entry = runs["BM_SaveNewPresentation/300/iterations:3/real_time"]
    lines.append(f"{'first save of a new presentation, per slide, thumbnails drawn (300 slides, ms)':78} "
                 f"{entry['per_slide'] * 1e3:10.3f}")
    for slides in (300, 600, 3000):
        entry = runs[f"BM_OpenPresentation/{slides}/real_time"]
        lines.append(goal_row(f"open a presentation, per slide ({slides} slides, ms)", entry["per_slide"] * 1e3,
                              "ms", OPEN_PER_SLIDE_GOAL_MS))
    # The peak of a process never falls: each size is measured in a process of its own.
    for slides in PEAK_SLIDES:
        entry = benchmarks_of(bench, "bench_document", f"--benchmark_filter=BM_PeakResident/{slides}/")
        entry = next(iter(entry.values()))
        lines.append(f"{f'peak resident size, {slides} slides built, saved and opened (MB)':78} "
                     f"{entry['peak_rss_mb']:10.1f}")

    lines += peer_rows(run([os.path.join(bench, "bench_ole_peer")], cwd=bench))

    printing = benchmarks_of(bench, "bench_psengine", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true")
    engine = printing["BM_DeckToPostScript_median"]["real_time"]
    manager = printing["BM_DeckThroughPrintManager_median"]["real_time"]
    lines.append(f"{'300 slides through the print manager, against the PostScript engine alone (ms)':78} "
                 f"{manager:10.3f} {engine:10.3f} {manager / engine:6.2f}x {PRINT_MANAGER_GOAL:5.1f}x"
                 f"{'' if manager / engine <= PRINT_MANAGER_GOAL else '  (over)'}")
    lines.append(f"{'open and save each further slide, against another program converting them':78} "
                 "(not measured: no such program is installed here; goal 20x cheaper)")
    lines.append(f"{'switch to the outline view, 300 slides':78} (not measured yet; goal 50 ms)")
    return lines


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-release")
    bench = os.path.join(build, "bench")
    here = os.path.dirname(os.path.abspath(__file__))
    load_before = os.getloadavg()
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

    documents = document_rows(bench)

    startup = run([sys.executable, os.path.join(here, "startup_bench.py"), os.path.join(build, "bin", "vistelle")])
    load_after = os.getloadavg()

    print(f"machine: {os.cpu_count()} cores; load average (1, 5, 15 min) "
          f"{' '.join(f'{x:.2f}' for x in load_before)} at the start, "
          f"{' '.join(f'{x:.2f}' for x in load_after)} at the end")
    print(f"{'work':78} {'ours':>10} {'peer':>10} {'ratio':>7} {'goal':>6}")
    for line in lines:
        print(line)
    print(f"{'page view repaint, 1920x1080, 200 objects (median CPU ms)':78} {page_ms:10.3f}"
          f"{'':19} {PAGE_VIEW_GOAL_MS:5.1f} ms  ({verdict(page_ms, PAGE_VIEW_GOAL_MS)})")
    print(f"{'slide show, median frame (CPU ms, median of runs)':78} {statistics.median(medians):10.3f}")
    for label, value in (("median of runs", statistics.median(slowest)), ("slowest run", max(slowest))):
        print(f"{'slide show, slowest frame (CPU ms, ' + label + ')':78} {value:10.3f}"
              f"{'':19} {SHOW_SLOWEST_GOAL_MS:5.1f} ms  ({verdict(value, SHOW_SLOWEST_GOAL_MS)})")
    for line in documents:
        print(line)
    print("start-up, process start to the welcome screen shown (median of ten):")
    print(startup.rstrip())


if __name__ == "__main__":
    main()
