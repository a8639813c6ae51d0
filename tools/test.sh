#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test (unit tests, scripted runs of the player, the real window
# under Xvfb); then the audio tests under ThreadSanitizer, and the fuzz
# targets (clang, libFuzzer) for LP_FUZZ_SECONDS each (default 15; 0 skips).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-test}
jobs=$(nproc)
# The checked builds optimise lightly and keep line tables only: enough for a
# sanitizer's report to name every file and line, at a little over half the
# compile time of -O2 -g.
checked=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
cmake -S . -B "$build" "${checked[@]}" -DLP_SANITIZE=ON -DLP_BENCH=ON >/dev/null
# The synthesized clips are kept between runs on this machine: each file is
# named by the XXH3-128 of what it says and how (text, voice, settings), and
# the folder by the code that makes clips (the course build, the pitch
# tracker, the Piper runner and its requirements), so a clip found there is
# the clip this build would make, and a second run synthesizes only what
# changed. Only those files are shared; what a build writes about itself
# stays in its own cache folder.
clip_code=$(find tools/coursebuild melody tools/python-env.sh -type f | LC_ALL=C sort | xargs cat | sha256sum | cut -c1-16)
clips_home=${LP_CLIP_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lessonplayer/clips-$clip_code}
clip_files=(-maxdepth 1 -type f -regextype egrep -regex '.*/[0-9a-f]{32}\.(flac|spans)')
mkdir -p "$build/coursebuild-cache" "$clips_home"
find "$clips_home" "${clip_files[@]}" -exec cp -n -t "$build/coursebuild-cache" {} +
cmake --build "$build" -j"$jobs"
find "$build/coursebuild-cache" "${clip_files[@]}" -exec cp -n -t "$clips_home" {} +
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The tests that run in real time (a real window, a real sound server) spend
# most of their time waiting on the clock: they run in a lane of their own at
# normal priority, one for every two cores (a real window drawing at 4K
# takes a core of its own), while every other test runs beside them at the
# lowest priority on every core. Their clocks are never starved, and the
# CPU-bound tests fill the time they wait.
realtime_jobs=$((jobs / 2 > 1 ? jobs / 2 : 1))
ctest --test-dir "$build" --output-on-failure -L realtime -j"$realtime_jobs" >"$build/realtime-tests.log" 2>&1 &
realtime=$!
status=0
nice -n 19 ctest --test-dir "$build" --output-on-failure -LE realtime -j"$jobs" || status=1
wait "$realtime" || status=1
echo "== the real-time tests"
cat "$build/realtime-tests.log"
((status == 0)) || exit 1

# The audio path under ThreadSanitizer: the mixer, the decode thread, the
# microphone and their hand-off to the main thread.
tsan=${build}-tsan
cmake -S . -B "$tsan" "${checked[@]}" -DLP_TSAN=ON -DLP_BENCH=OFF -DLP_WINDOWED=OFF >/dev/null
cmake --build "$tsan" -j"$jobs" --target lp_audio_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/lp_audio_tests" --gtest_brief=1

# libFuzzer on the pack loader, the stage it builds, the script reader and
# the headless microphone's file reader, a short fixed time each.
fuzz_seconds=${LP_FUZZ_SECONDS:-15}
if ((fuzz_seconds > 0)); then
  fuzz=${build}-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" "${checked[@]}" -DLP_SANITIZE=ON -DLP_FUZZ=ON \
    -DLP_BENCH=OFF -DLP_WINDOWED=OFF >/dev/null
  cmake --build "$fuzz" -j"$jobs" --target fuzz_pack_loader fuzz_stage fuzz_script fuzz_mic
  ASAN_OPTIONS=detect_leaks=1 fuzz/run.sh "$fuzz" "$fuzz_seconds"
fi
