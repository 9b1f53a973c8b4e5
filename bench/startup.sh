#!/usr/bin/env bash
# Whole-process start-up benchmark of the program against a bare Qt Widgets
# program with as many plain widgets (bench/startup), both release builds,
# under Xvfb:
#   bench/startup.sh [PAIRS]      (default 15 pairs, at least 10)
# Runs the two alternately, the first of each pair taking turns, and prints
# the medians of the time from process start to the first paint of the main
# window and of the peak resident memory, with the ratio program/bare. Then
# clicks " valider les données" and "VALIDER" in PAIRS runs of the program and
# prints the median click-to-screen latencies. The measuring code is a probe
# preloaded into both programs; neither carries any.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh

pairs=${1:-15}
[ "$pairs" -ge 10 ] || { echo "at least 10 pairs" >&2; exit 2; }
install_missing "${DOSIVANE_BUILD_PACKAGES[@]}" libbenchmark-dev xvfb xauth

build=build/bench-startup
cmake --preset release -B "$build" -DDOSIVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target dosivane bare_widgets startup_probe

start_display
trap stop_display EXIT

python3 - "$build" "$pairs" <<'PY'
import os, statistics, subprocess, sys, time

build, pairs = sys.argv[1], int(sys.argv[2])
programs = {"program": f"{build}/app/dosivane", "bare": f"{build}/bench/startup/bare_widgets"}
probe = os.path.abspath(f"{build}/bench/startup/libstartup_probe.so")

def run(path, clicks=False):
    env = dict(os.environ, LD_PRELOAD=probe, XDG_RUNTIME_DIR=os.environ.get("XDG_RUNTIME_DIR", "/tmp"))
    if clicks:
        env["DOSIVANE_PROBE_CLICKS"] = "1"
    start = time.monotonic_ns()
    process = subprocess.Popen([path], env=env, stderr=subprocess.PIPE, text=True)
    output = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    if status != 0:
        sys.exit(f"{path} ended with status {status}:\n{output}")
    probe_lines = [line.split() for line in output.splitlines() if line.startswith("dosivane-probe ")]
    paint = next(int(p[2]) for p in probe_lines if p[1] == "first-paint")
    clicks = {p[2]: int(p[3]) / 1e6 for p in probe_lines if p[1] == "click"}
    return (paint - start) / 1e6, usage.ru_maxrss / 1024, clicks

results = {name: ([], []) for name in programs}
for pair in range(pairs):
    order = list(programs) if pair % 2 == 0 else list(reversed(programs))
    for name in order:
        paint_ms, rss_mb, _ = run(programs[name])
        results[name][0].append(paint_ms)
        results[name][1].append(rss_mb)

median = statistics.median
print(f"{pairs} pairs, medians        first paint (ms)   peak RSS (MiB)")
for name in programs:
    print(f"  {name:<24}{median(results[name][0]):>14.1f}{median(results[name][1]):>17.1f}")
ratio_paint = median(results["program"][0]) / median(results["bare"][0])
ratio_rss = median(results["program"][1]) / median(results["bare"][1])
print(f"  {'ratio program/bare':<24}{ratio_paint:>14.2f}{ratio_rss:>17.2f}")

latencies = {"Button25": [], "Button2": []}
for _ in range(pairs):
    for button, ms in run(programs["program"], clicks=True)[2].items():
        latencies[button].append(ms)
labels = {"Button25": '" valider les données"', "Button2": '"VALIDER"'}
print(f"click-to-screen latency, median of {pairs} runs (ms)")
for button, values in latencies.items():
    if not values:
        sys.exit(f"no latency measured for {button}")
    print(f"  {labels[button]:<24}{median(values):>14.2f}")
PY
