#!/usr/bin/env bash
# Builds the optimised program and the demo game, then starts the game on the demo content.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release
exec build/release/game/bin/HLC "$@"
