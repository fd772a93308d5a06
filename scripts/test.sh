#!/usr/bin/env bash
# Builds and checks everything, headless; the one command for a developer and for CI (.ci/run).
#
#   1. the g++ build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, warnings
#      as errors (build/test)
#   2. the layering check of the sources
#   3. the test program whole, in one process (what one test leaves behind breaks the next)
#   4. every test in a process of its own (ctest; extra arguments go to ctest)
#   5. the suites named *OnX on a real X display (Xvfb), through GLX and through EGL
#   6. the libFuzzer targets, clang, warnings as errors, each for a fixed time, leaks checked
#      (build/fuzz)
#   7. the tests again under ThreadSanitizer, in shards side by side (build/tsan)
#
# A skipped test is a failure here (HLC_NO_SKIP=1): a machine without a GL context or an audio
# device must not report green. HLC_SKIP_FUZZ=1 and HLC_SKIP_TSAN=1 leave stages 6 and 7 out;
# HLC_FUZZ_SECONDS sets each fuzz target's time (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Six jobs on a developer's (often shared) machine; CI has the machine to itself.
if [ "${CI:-}" = "true" ]; then
  jobs=${HLC_JOBS:-$(nproc)}
else
  jobs=${HLC_JOBS:-6}
fi
# ThreadSanitizer's stage splits its tests over this many processes.
shards=$((jobs < 8 ? jobs : 8))
started=$SECONDS
stage() { printf '== %s (%ds)\n' "$*" "$((SECONDS - started))"; }
# Runs a command with its output in a log, shown only when the command fails.
logged() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    tail -n 200 "$log"
    echo "failed: $* (log: $log)" >&2
    exit 1
  fi
}

# Runs a test program whole in one process: its output goes to a log, shown in full when it
# fails; otherwise only its summary line is printed.
run_whole() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "tests: $* failed (log: $log)" >&2
    [ -z "${seed:-}" ] || echo "tests: the order was that of HLC_TEST_SEED=$seed" >&2
    exit 1
  fi
  grep -E '^\[  PASSED  \]' "$log"
}

# Fails when one of the test name patterns (colon-separated, as --gtest_filter takes them) matches
# no test of the program: a renamed suite must not drop out of a stage unseen.
require_matches() {
  local program=$1 pattern
  local -a patterns
  IFS=: read -ra patterns <<<"$2"
  for pattern in "${patterns[@]}"; do
    if ! "$program" --gtest_list_tests "--gtest_filter=$pattern" | grep -q '^  '; then
      echo "tests: the pattern $pattern matches no test of $program" >&2
      exit 1
    fi
  done
}

# Runs a test program split in $shards processes side by side (gtest's sharding), each with its
# log in the folder given; a failing shard's log is shown whole.
run_sharded() {
  local dir=$1 i failed=0
  shift
  mkdir -p "$dir"
  local -a pids
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$@" >"$dir/shard-$i.log" 2>&1 &
    pids[i]=$!
  done
  for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[i]}"; then
      cat "$dir/shard-$i.log"
      echo "tests: shard $i of $shards failed: $* (log: $dir/shard-$i.log)" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] || exit 1
  awk '/^\[  PASSED  \]/ { n += $4 } END { printf "[  PASSED  ] %d tests.\n", n }' "$dir"/shard-*.log
}

stage "setup"
bash scripts/setup.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export HLC_NO_SKIP=${HLC_NO_SKIP:-1}
# CI leaves nothing out: every skip fails and every stage runs, whatever the environment says.
if [ "${CI:-}" = "true" ]; then
  for name in HLC_SKIP_FUZZ HLC_SKIP_TSAN; do
    [ "${!name:-0}" = "0" ] || echo "tests: $name is ignored with CI=true" >&2
  done
  [ "$HLC_NO_SKIP" = "1" ] || echo "tests: HLC_NO_SKIP=$HLC_NO_SKIP is ignored with CI=true" >&2
  export HLC_NO_SKIP=1 HLC_SKIP_FUZZ=0 HLC_SKIP_TSAN=0
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

stage "build: g++, sanitizers, -Werror (build/test)"
logged build/test.log cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHLC_SANITIZE=ON -DHLC_WERROR=ON
logged build/test.log cmake --build build/test -j "$jobs"

stage "layers"
bash scripts/check-layers.sh

stage "tests: one process"
# The whole-program roads (each starts the real program, plays the story or walks its screens, and
# stops it; the branch explorer replays the story four times over) take most of a minute each here;
# they run on their own in the ctest stage.
# The order is shuffled, so that a test depending on what another left behind cannot hide behind a
# fixed order; HLC_TEST_SEED=N repeats the order of seed N.
seed=${HLC_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
echo "   test order: shuffled with seed $seed (HLC_TEST_SEED=$seed bash scripts/test.sh repeats it)"
one_process_out='BranchExplorer.*:WholeRoad.*:Road.*:StoryRoad.*:ExtrasRoad.*:ConfigRoad.*:Playthroughs.*:*OnX.*'
require_matches build/test/tests/hlc_tests "$one_process_out"
run_whole build/test/one_process.log build/test/tests/hlc_tests --gtest_brief=1 \
  --gtest_shuffle "--gtest_random_seed=$seed" "--gtest_filter=-$one_process_out"
unset seed

stage "tests: one per process (ctest)"
# A first run has no timings from which ctest starts the longest tests first: the whole-program
# roads are named here, so that they do not start last and hold the stage up.
cost=build/test/Testing/Temporary/CTestCostData.txt
if [ ! -f "$cost" ]; then
  mkdir -p "$(dirname "$cost")"
  {
    echo "BranchExplorer.EveryBranchOfEveryChoiceIsReachedAndEveryPageShown 1 200"
    echo "WholeRoad.EveryScreenAsAPlayerReachesIt 1 120"
    echo "StoryRoad.EveryScreenTheStoryOpensHandsBackAndTheEndBringsTheTitle 1 90"
    echo "RisingScreenEffects.EveryNamedEffectRunsOverTheStage 1 40"
    echo "Playthroughs.ManyInOneRunLeaveNothingBehindAndDoNotGrow 1 150"
    echo "---"
  } >"$cost"
fi
# The suites named *OnX need a real X display; they run in the next stage.
if ! ctest --test-dir build/test --output-on-failure -j "$jobs" -E 'OnX\.' "$@" >build/test/ctest.log 2>&1; then
  tail -n 300 build/test/ctest.log
  echo "tests: ctest failed (log: build/test/ctest.log)" >&2
  exit 1
fi
grep -E 'tests passed|Total Test time' build/test/ctest.log

# What a player's X display shows: the suites named *OnX, on an X server of their own (Xvfb with
# Mesa's software rasteriser, as a machine without a GPU driver has it), once through GLX (SDL's
# default on X) and once through EGL. A filter that matches no test fails.
stage "tests: a real X display (Xvfb), GLX and EGL"
for egl in 0 1; do
  log=build/test/x_display_egl$egl.log
  run_whole "$log" xvfb-run -a -s "-screen 0 1280x800x24" env SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_FORCE_EGL=$egl \
    build/test/tests/hlc_tests --gtest_brief=1 '--gtest_filter=*OnX.*'
  if grep -qE '^\[  PASSED  \] 0 tests' "$log"; then
    echo "tests: no *OnX suite ran (log: $log)" >&2
    exit 1
  fi
done

# The benchmarks, built optimised and each run once with a minimal time so that none rots: one that
# does not build, crashes, reports an error, does not run or runs over 10 minutes fails the stage.
# Their figures are not judged here (scripts/measure-demo.sh and scripts/measure-x.sh measure).
# Each benchmark runs in a process of its own, as many at a time as there are jobs.
# HLC_SKIP_BENCH=1 leaves the stage out (not with CI=true).
if [ "${HLC_SKIP_BENCH:-0}" != "1" ] || [ "${CI:-}" = "true" ]; then
  stage "build: optimised with benchmarks, -Werror (build/release)"
  logged build/release.log cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHLC_TESTS=OFF -DHLC_BENCH=ON -DHLC_WERROR=ON
  logged build/release.log cmake --build build/release -j "$jobs"
  bench_one() {
    local binary=$1 name=$2 log
    log="build/release/bench-runs/$(basename "$binary")-$(echo "$name" | tr '/:' '__')"
    if timeout 600 "$binary" --benchmark_filter="^$name\$" --benchmark_min_time=0.01 >"$log.log" 2>&1 &&
        ! grep -q 'ERROR OCCURRED' "$log.log" && grep -q "^$name " "$log.log"; then
      echo "$binary $name: ok" >"$log.result"
    else
      echo "$binary $name: failed" >"$log.result"
    fi
  }
  export -f bench_one
  rm -rf build/release/bench-runs
  mkdir -p build/release/bench-runs
  runs=$(for binary in build/release/bench/*_bench; do
    "$binary" --benchmark_list_tests | sed "s|^|$binary |"
  done)
  stage "benchmarks: $(echo "$runs" | wc -l) runs, each once, $jobs at a time"
  echo "$runs" | xargs -P "$jobs" -L 1 bash -c 'bench_one "$1" "$2"' _
  if grep -l ': failed$' build/release/bench-runs/*.result >/dev/null 2>&1; then
    for result in $(grep -l ': failed$' build/release/bench-runs/*.result); do
      cat "${result%.result}.log"
      cat "$result"
    done
    echo "benchmarks: failed (logs: build/release/bench-runs/)" >&2
    exit 1
  fi
  printf '   %s benchmarks ran\n' "$(cat build/release/bench-runs/*.result | grep -c ': ok$')"
fi

# The readers of outside bytes, each fuzzed for a fixed time with leak checks (clang's libFuzzer).
# Any crash, leak or failed check makes the fuzzer, and so this script, fail.
if [ "${HLC_SKIP_FUZZ:-0}" != "1" ]; then
  stage "build: clang fuzz targets, -Werror (build/fuzz)"
  logged build/fuzz.log env CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHLC_FUZZ=ON -DHLC_TESTS=OFF -DHLC_BENCH=OFF -DHLC_WERROR=ON
  logged build/fuzz.log cmake --build build/fuzz -j "$jobs" --target hlc_fuzz
  mkdir -p build/fuzz/artifacts
  seconds=${HLC_FUZZ_SECONDS:-10}
  # One fuzzer per target, as many at a time as there are jobs (each fuzzer is one thread).
  fuzz_one() {
    local target=$1 seconds=$2 max_len
    # Pictures and sound streams need room for their headers; the records stay small.
    case $target in
      fuzz_image | fuzz_ogg) max_len=16384 ;;
      *) max_len=1024 ;;
    esac
    # The checked-in seeds are copied so that the corpus the run grows stays in the build dir.
    rm -rf "build/fuzz/corpus/$target"
    mkdir -p "build/fuzz/corpus/$target"
    cp "fuzz/corpus/$target/"* "build/fuzz/corpus/$target/"
    if ASAN_OPTIONS=detect_leaks=1 "build/fuzz/fuzz/$target" -max_total_time="$seconds" \
        -detect_leaks=1 -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$target-" "build/fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1; then
      echo "$target: ok" >"build/fuzz/$target.result"
    else
      echo "$target: failed" >"build/fuzz/$target.result"
    fi
  }
  export -f fuzz_one
  # Every built target runs, from its checked-in seeds: a target without a seed folder fails.
  targets=$(find build/fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
  for target in $targets; do
    if ! compgen -G "fuzz/corpus/$target/*" >/dev/null; then
      echo "fuzz: $target has no seeds in fuzz/corpus/$target/" >&2
      exit 1
    fi
  done
  for dir in fuzz/corpus/*/; do
    if ! grep -qx "$(basename "$dir")" <<<"$targets"; then
      echo "fuzz: $dir seeds no built target" >&2
      exit 1
    fi
  done
  stage "fuzz: $(echo "$targets" | wc -l) targets, ${seconds}s each, $jobs at a time"
  rm -f build/fuzz/*.result
  echo "$targets" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$seconds"
  for target in $targets; do
    if ! grep -q ': ok$' "build/fuzz/$target.result" 2>/dev/null; then
      cat "build/fuzz/$target.log"
      echo "fuzz: $target failed; the input is in build/fuzz/artifacts/" >&2
      exit 1
    fi
    printf '   %s: %s\n' "$target" \
      "$(grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" | sed 's/^stat::number_of_executed_units: *//') runs"
  done
fi

# The tests whose threads meet (sound timer, mixer, movie decoding, input, the drawing tests'
# texture locks, the whole engine on the road tests), under ThreadSanitizer.
if [ "${HLC_SKIP_TSAN:-0}" != "1" ]; then
  stage "build: g++, ThreadSanitizer (build/tsan)"
  logged build/tsan.log env CC=gcc CXX=g++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DHLC_BENCH=OFF -DHLC_WERROR=ON "-DCMAKE_C_FLAGS=-fsanitize=thread -O1" \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread -O1" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
  logged build/tsan.log cmake --build build/tsan -j "$jobs" --target hlc_tests
  # Every test of the one-process stage runs here, so a new threaded suite is checked without
  # being named. Left out are the tests that start the real program and check its exit status and
  # output (ProgramTest, run under the other sanitizers above): ThreadSanitizer ends a process that
  # unloads a library whose races it is told to ignore, and Mesa's driver goes with the logo
  # movie's libraries. Of the whole-program roads, the one from the logo to the quit question meets
  # every thread (movies, sound, input, the scenario's worker), and the whole road walks every
  # screen with them (the settings screen reads the volumes the sound timer writes); the others
  # play the same threads for longer and would only lengthen this stage.
  tsan_roads='Road.FromTheLogoToTheQuitQuestion:WholeRoad.*'
  tsan_out='ProgramTest.*'
  require_matches build/tsan/tests/hlc_tests "$tsan_roads:$tsan_out:$one_process_out"
  stage "tests: all but the program's own, ThreadSanitizer, $shards shards and the roads beside them"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"
  mkdir -p build/tsan/threaded
  build/tsan/tests/hlc_tests --gtest_brief=1 "--gtest_filter=$tsan_roads" \
    >build/tsan/threaded/roads.log 2>&1 &
  roads=$!
  run_sharded build/tsan/threaded \
    build/tsan/tests/hlc_tests --gtest_brief=1 "--gtest_filter=-$tsan_out:$one_process_out"
  if ! wait "$roads"; then
    cat build/tsan/threaded/roads.log
    echo "tests: the roads failed under ThreadSanitizer (log: build/tsan/threaded/roads.log)" >&2
    exit 1
  fi
  grep -E '^\[  PASSED  \]' build/tsan/threaded/roads.log
  unset TSAN_OPTIONS
fi

stage "all passed"
# The test suite's summary closes the output.
grep -E 'tests passed' build/test/ctest.log
