#!/usr/bin/env python3
"""Start-up: from the process start to the welcome screen shown on the display.

Runs the program ten times for each case and prints the medians: the headless display and the
desktop backend under Xvfb (when xvfb-run is installed), each for a first run (an empty home,
so the program seeds the user's configuration) and a later run (a home a run already set up).
The program notes the moment the welcome screen was painted and shown (VISTELLE_MILESTONES),
read against the same monotonic clock as the moment the process was started here.

    bench/startup_bench.py [build/bin/vistelle]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 10
GOAL_MS = 250
MILESTONE = "welcome-shown"


def one_run(program, home, env_extra):
    marks = os.path.join(home, "milestones.txt")
    if os.path.exists(marks):
        os.remove(marks)
    env = dict(os.environ, HOME=home, VISTELLE_MILESTONES=marks, **env_extra)
    env.pop("VISTELLE_CONFIG_HOME", None)
    env.pop("VISTELLE_REGISTRY", None)
    started = time.monotonic_ns()
    process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    deadline = time.monotonic() + 30
    while shown is None and time.monotonic() < deadline:
        time.sleep(0.005)
        if os.path.exists(marks):
            with open(marks) as f:
                for line in f:
                    name, ns = line.split()
                    if name == MILESTONE:
                        shown = int(ns)
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if shown is None:
        raise RuntimeError("the welcome screen was not shown within 30 s")
    return (shown - started) / 1e6


def measure(program, env_extra):
    first, later = [], []
    for _ in range(RUNS):
        with tempfile.TemporaryDirectory() as home:
            first.append(one_run(program, home, env_extra))
            later.append(one_run(program, home, env_extra))
    return statistics.median(first), statistics.median(later)


def report(name, medians):
    for case, ms in zip(("first run", "later run"), medians):
        verdict = "ok" if ms <= GOAL_MS else "over the goal"
        print(f"{name:10} {case:10} median {ms:7.1f} ms  (goal {GOAL_MS} ms: {verdict})")


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/vistelle")
    # The desktop runs share one X server: this script runs again inside it for them.
    if os.environ.get("STARTUP_BENCH_IN_XVFB") == "1":
        report("desktop", measure(program, {"VISTELLE_DISPLAY": "sdl"}))
        return
    report("headless", measure(program, {"VISTELLE_DISPLAY": "headless"}))
    if shutil.which("xvfb-run") is None:
        print("desktop    (xvfb-run is not installed: not measured)")
        return
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, __file__, program],
                   env=dict(os.environ, STARTUP_BENCH_IN_XVFB="1"), check=True)


if __name__ == "__main__":
    main()
