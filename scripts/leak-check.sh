#!/usr/bin/env bash
# Plays the demo story ten times in one run of the real program, on the sanitizer build
# (build/test): the run fails when the program's memory grows from the second playthrough to the
# last, or when LeakSanitizer finds a leak at the end (its suppressions, tests/lsan.supp, name the
# system's GL driver only). Takes several minutes. HLC_PLAYTHROUGHS=N plays N times instead.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHLC_SANITIZE=ON -DHLC_WERROR=ON >/dev/null
cmake --build build/test -j6 --target hlc_tests >/dev/null
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export HLC_PLAYTHROUGHS="${HLC_PLAYTHROUGHS:-10}"
build/test/tests/hlc_tests --gtest_filter='Playthroughs.ManyInOneRunLeaveNothingBehindAndDoNotGrow'
