#!/usr/bin/env bash
# Builds the sanitizer test build and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHLC_SANITIZE=ON >/dev/null
cmake --build build/test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A bounded fuzz run of the store readers (clang's libFuzzer), well under a minute. Any crash or
# failed check makes the fuzzer, and so this script, fail. HLC_SKIP_FUZZ=1 leaves it out.
if [ "${HLC_SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHLC_FUZZ=ON -DHLC_TESTS=OFF -DHLC_BENCH=OFF >/dev/null
  cmake --build build/fuzz --target hlc_fuzz
  mkdir -p build/fuzz/artifacts
  for target in fuzz_variables fuzz_preference fuzz_already_read fuzz_frm fuzz_cobj fuzz_archive; do
    # The checked-in seeds are copied so that the corpus the run grows stays in the build dir.
    rm -rf "build/fuzz/corpus/$target"
    mkdir -p "build/fuzz/corpus/$target"
    cp fuzz/corpus/"$target"/* "build/fuzz/corpus/$target/"
    echo "fuzz: $target"
    if ! "build/fuzz/fuzz/$target" -runs=60000 -max_total_time=15 -max_len=1024 \
        -artifact_prefix=build/fuzz/artifacts/ "build/fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1; then
      cat "build/fuzz/$target.log"
      echo "fuzz: $target failed; the input is in build/fuzz/artifacts/" >&2
      exit 1
    fi
    tail -n 1 "build/fuzz/$target.log"
  done
fi

# The test suite runs last, so that its summary closes the output.
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
