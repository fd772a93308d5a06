#!/usr/bin/env bash
# Measures the demo game where the player waits, on the optimised build (build/release):
#   - the in-process road benchmarks (bench/demo_road_bench.cpp): engine start-up to the first
#     frame, the title's first frame, CPU per frame while a page reveals over a background and
#     two characters and while the heaviest effect runs, CPU while the title, a shown page and the
#     save screen wait, and the peak memory of a whole road, each in a process of its own;
#   - the save benchmarks (bench/save_bench.cpp): a page turn's scene-back write and read, a
#     numbered slot's save and load;
#   - the real program on the wall clock: start to its first frame, the peak memory of a run from
#     the logo through the movies to the title, and its CPU use while the title waits for input,
#     thread by thread. It runs on an X server (xvfb-run when there is no display and Xvfb is
#     installed), as a player's desktop runs it; SDL's offscreen driver, the fallback, wakes every
#     4 ms to gather events and so shows more idle CPU than a desktop does.
# The road benchmarks run twice when there is an X server (DISPLAY, or Xvfb started here when it
# is installed): on SDL's offscreen driver and on the X display, each line labelled with its driver.
# scripts/measure-x.sh sets the program beside a peer engine on the X display.
# Targets: start-up under 300 ms and the first title frame under 1 s (movies excluded), under
# 2 ms CPU a reveal frame and a page turn's save, under 300 MB at the peak, under 2% of one core
# while a still screen waits.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHLC_TESTS=OFF -DHLC_BENCH=ON >/dev/null
cmake --build build/release -j6 >/dev/null

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# An X display for the second run of the road benchmarks and for the program: the session's, or an
# Xvfb of this script's own on the first free display number from 90.
started_xvfb=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  number=90
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  started_xvfb=$!
  trap 'kill "$started_xvfb" 2>/dev/null || true' EXIT
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
  done
fi
drivers=("${SDL_VIDEODRIVER:-offscreen}")
[ -n "${DISPLAY:-}" ] && [ "${drivers[0]}" != x11 ] && drivers+=(x11)
bench=build/release/bench/demo_road_bench
for name in BM_StartUpToFirstFrame BM_TitleFirstFrame BM_RevealFrame BM_WaitingScreen BM_EffectFrames BM_TransitionFrames BM_WholeRoad; do
  for driver in "${drivers[@]}"; do
    label=$driver
    [ "$driver" = x11 ] && label="x11 $DISPLAY"
    SDL_VIDEODRIVER=$driver "$bench" --benchmark_filter="^$name" 2>/dev/null | grep "^$name" | sed "s/^/[$label] /" ||
      echo "[$label] $name: failed"
  done
done
export SDL_VIDEODRIVER="${drivers[0]}"

build/release/bench/save_bench 2>/dev/null | grep "^BM_" || echo "save_bench: failed"

[ -n "${DISPLAY:-}" ] && unset SDL_VIDEODRIVER
python3 - build/release/game/bin/HLC <<'EOF'
import os, signal, subprocess, sys, tempfile, time

program = sys.argv[1]
tick = os.sysconf("SC_CLK_TCK")
with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as runtime:
    env = {k: v for k, v in os.environ.items() if not k.startswith("HLC_TEST_")}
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

    def threads():
        seconds = {}
        for task in os.listdir(f"/proc/{child.pid}/task"):
            try:
                stat = open(f"/proc/{child.pid}/task/{task}/stat").read()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            fields = stat.rsplit(")", 1)[1].split()
            seconds[task] = (name, (int(fields[11]) + int(fields[12])) / tick)
        return seconds

    before, at = threads(), time.monotonic()
    time.sleep(10)
    after, span = threads(), time.monotonic() - at
    shares = {}
    for task, (name, seconds) in after.items():
        shares[task] = (name, (seconds - before.get(task, (name, 0.0))[1]) / span)
    used = sum(share for _, share in shares.values())
    peak = next(int(l.split()[1]) for l in open(f"/proc/{child.pid}/status") if l.startswith("VmHWM"))
    child.send_signal(signal.SIGTERM)
    status = child.wait(30)
    print(f"program: first frame {first * 1000:.0f} ms after start; title at {title:.2f} s "
          f"(logo movie, notice and opening movie played in real time)")
    video = "offscreen driver" if os.environ.get("SDL_VIDEODRIVER") == "offscreen" else "X display"
    print(f"program ({video}): {used * 100:.2f}% of one core while the title waits; "
          f"peak memory {peak / 1024:.0f} MB; exit status {status}")
    main = shares.get(str(child.pid), ("main", 0.0))[1]
    print(f"program: main thread {main * 100:.2f}%, " +
          ", ".join(f"{name} {share * 100:.2f}%" for task, (name, share) in sorted(shares.items())
                    if task != str(child.pid) and share > 0))
EOF
