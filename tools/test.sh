#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test (unit tests, scripted runs of the player, the real window
# under Xvfb); then the audio tests under ThreadSanitizer, and the fuzz
# targets (clang, libFuzzer) for LP_FUZZ_SECONDS each (default 15; 0 skips).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-test}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_SANITIZE=ON -DLP_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"$jobs"

# The audio path under ThreadSanitizer: the mixer, the decode thread, the
# microphone and their hand-off to the main thread.
tsan=${build}-tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_TSAN=ON -DLP_BENCH=OFF -DLP_WINDOWED=OFF >/dev/null
cmake --build "$tsan" -j"$jobs" --target lp_audio_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/lp_audio_tests" --gtest_brief=1

# libFuzzer on the pack loader, the stage it builds, the script reader and
# the headless microphone's file reader, a short fixed time each.
fuzz_seconds=${LP_FUZZ_SECONDS:-15}
if ((fuzz_seconds > 0)); then
  fuzz=${build}-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_SANITIZE=ON -DLP_FUZZ=ON \
    -DLP_BENCH=OFF -DLP_WINDOWED=OFF >/dev/null
  cmake --build "$fuzz" -j"$jobs" --target fuzz_pack_loader fuzz_stage fuzz_script fuzz_mic
  ASAN_OPTIONS=detect_leaks=1 fuzz/run.sh "$fuzz" "$fuzz_seconds"
fi
