#!/usr/bin/env bash
# Builds the optimised game, its tools and the demo game, then starts the game on the demo
# content. The test suite and the benchmarks are left out unless asked for:
#   HLC_TESTS=ON bash scripts/run-game.sh    also builds the tests in build/release
#   HLC_BENCH=ON bash scripts/run-game.sh    also builds the benchmarks (build/release/bench/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHLC_TESTS="${HLC_TESTS:-OFF}" -DHLC_BENCH="${HLC_BENCH:-OFF}" >/dev/null
cmake --build build/release
echo "HLC: the demo story starts from the title screen's \"Start\";" \
  "to quit, close the window and answer \"Yes\" (Ctrl+C here ends it too)."
exec build/release/game/bin/HLC "$@"
