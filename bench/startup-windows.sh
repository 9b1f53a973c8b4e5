#!/usr/bin/env bash
# Whole-process start-up benchmark of the Windows program against the bare Qt
# Widgets program with as many plain widgets (bench/startup), both
# cross-built alike (release, static Qt of tools/qt-windows/build.sh), run
# under wine on an Xvfb display:
#   bench/startup-windows.sh [PAIRS]      (default 15 pairs, at least 10)
# Runs the two alternately, the first of each pair taking turns, through the
# launcher bench/startup/windows_startup_probe.cpp, and prints the medians of
# the time from process creation to the first paint of the main window and of
# the peak working set, with the ratio program/bare, then the sizes of the two
# executables. Neither program carries measuring code.
#
# Everything runs in a wine prefix of its own, made (by wineboot, not timed)
# before anything is measured, with one persistent wine server and one display
# that are stopped at the end, whatever happens. One unmeasured run of each
# program comes first: wine fills the prefix's font cache on the first start
# of a program using fonts, and starts its desktop process.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh

pairs=${1:-15}
[[ "$pairs" =~ ^[0-9]+$ ]] && [ "$pairs" -ge 10 ] || { echo "at least 10 pairs" >&2; exit 2; }
install_missing "${DOSIVANE_WINDOWS_PACKAGES[@]}"

DOSIVANE_WINDOWS_QT=$(tools/qt-windows/build.sh | tail -n 1)
export DOSIVANE_WINDOWS_QT
# A build folder of its own, so as not to run alongside another build of
# build/windows; the program is built there with the same preset and options.
build=build/windows-bench
cmake --preset windows -B "$build" -DDOSIVANE_BUILD_BENCH=ON \
  -DDOSIVANE_BUILD_TESTS=OFF -DDOSIVANE_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" -j2 --target dosivane bare_widgets windows_startup_probe

wine=$DOSIVANE_WINE
trap stop_wine_session EXIT
start_wine_session "$PWD/$build/wine-prefix"

echo "load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$wine" "$build" "$pairs" <<'PY'
import os, statistics, subprocess, sys, tempfile

wine, build, pairs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")

programs = {"program": f"{build}/app/dosivane.exe", "bare": f"{build}/bench/startup/bare_widgets.exe"}
probe = f"{build}/bench/startup/windows_startup_probe.exe"

def run(path):
    try:
        result = subprocess.run([wine, probe, windows_path(path)], capture_output=True, text=True, timeout=180)
    except subprocess.TimeoutExpired:
        sys.exit(f"the probe did not end for {path}")
    line = next((l.split() for l in result.stdout.splitlines() if l.startswith("dosivane-probe ")), None)
    if result.returncode != 0 or line is None:
        sys.exit(f"the probe failed for {path} (status {result.returncode}):\n{result.stdout}{result.stderr}")
    fields = dict(zip(line[1::2], line[2::2]))
    return float(fields["first-paint-ms"]), int(fields["peak-working-set-kib"]) / 1024

# Wine's desktop process ends shortly after the last program on the desktop,
# and a program starting meanwhile can wait ten seconds for a new one. On
# Windows the desktop is always there: a console process holds it open for all
# runs (it ends when its input closes, with this script at the latest).
holder = subprocess.Popen([wine, "cmd.exe"], stdin=subprocess.PIPE,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for path in programs.values():
    run(path)

results = {name: ([], []) for name in programs}
for pair in range(pairs):
    order = list(programs) if pair % 2 == 0 else list(reversed(programs))
    for name in order:
        paint_ms, working_set_mib = run(programs[name])
        results[name][0].append(paint_ms)
        results[name][1].append(working_set_mib)

median = statistics.median
print(f"{pairs} pairs under wine, medians  first paint (ms)  peak working set (MiB)")
for name in programs:
    print(f"  {name:<24}{median(results[name][0]):>16.1f}{median(results[name][1]):>24.1f}")
ratio_paint = median(results["program"][0]) / median(results["bare"][0])
ratio_set = median(results["program"][1]) / median(results["bare"][1])
print(f"  {'ratio program/bare':<24}{ratio_paint:>16.2f}{ratio_set:>24.2f}")
for name in programs:
    paints = results[name][0]
    print(f"  {name} first paint from {min(paints):.1f} to {max(paints):.1f} ms")
holder.stdin.close()
holder.wait(timeout=30)

print(f"{'sizes of the executables (MiB)':<26}{'as built':>16}{'stripped':>12}")
with tempfile.TemporaryDirectory() as scratch:
    for path in programs.values():
        stripped = os.path.join(scratch, "stripped.exe")
        subprocess.run(["x86_64-w64-mingw32-strip", "-o", stripped, path], check=True)
        print(f"  {os.path.basename(path):<24}{os.path.getsize(path) / 2**20:>16.1f}"
              f"{os.path.getsize(stripped) / 2**20:>12.1f}")
PY
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
