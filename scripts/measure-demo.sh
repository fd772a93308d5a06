#!/usr/bin/env bash
# Measures the demo game where the player waits, on the optimised build (build/release):
#   - the in-process road benchmarks (bench/demo_road_bench.cpp): engine start-up to the first
#     frame, the title's first frame, CPU per frame while a page reveals over a background and
#     two characters, and the peak memory of a whole road, each in a process of its own;
#   - the real program, headless, on the wall clock: start to its first frame, the peak memory
#     of a run from the logo through the movies to the title, and its CPU use while the title
#     waits for input.
# Targets: start-up under 300 ms and the first title frame under 1 s (movies excluded), under
# 2 ms CPU a reveal frame, under 300 MB at the peak, under 5% of one core at the waiting title.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHLC_TESTS=OFF -DHLC_BENCH=ON >/dev/null
cmake --build build/release -j6 >/dev/null

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
bench=build/release/bench/demo_road_bench
for name in BM_StartUpToFirstFrame BM_TitleFirstFrame BM_RevealFrame BM_WholeRoad; do
  "$bench" --benchmark_filter="^$name" 2>/dev/null | grep "^$name" || echo "$name: failed"
done

python3 - build/release/game/bin/HLC <<'EOF'
import os, signal, subprocess, sys, tempfile, time

program = sys.argv[1]
tick = os.sysconf("SC_CLK_TCK")
with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as runtime:
    env = {k: v for k, v in os.environ.items() if not k.startswith("HLC_TEST_") and k != "DISPLAY"}
    env.update(XDG_DATA_HOME=data, XDG_RUNTIME_DIR=runtime, HLC_TEST_REPORT="1")
    start = time.monotonic()
    child = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, text=True)
    first = title = None
    for line in child.stdout:
        now = time.monotonic() - start
        if line.startswith("HLC: running") and first is None:
            first = now
        if line.startswith("HLC: screen Scenes::TitleScene"):
            title = now
            break
    if title is None:
        sys.exit("the program ended before its title")
    time.sleep(3)  # the menu's slide-in and reveal

    def cpu_seconds():
        fields = open(f"/proc/{child.pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / tick

    before, at = cpu_seconds(), time.monotonic()
    time.sleep(10)
    used = (cpu_seconds() - before) / (time.monotonic() - at)
    peak = next(int(l.split()[1]) for l in open(f"/proc/{child.pid}/status") if l.startswith("VmHWM"))
    child.send_signal(signal.SIGTERM)
    status = child.wait(30)
    print(f"program: first frame {first * 1000:.0f} ms after start; title at {title:.2f} s "
          f"(logo movie, notice and opening movie played in real time)")
    print(f"program: {used * 100:.2f}% of one core while the title waits; "
          f"peak memory {peak / 1024:.0f} MB; exit status {status}")
EOF
