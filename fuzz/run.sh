#!/usr/bin/env bash
# Runs the fuzz targets of a build (configured with -DLP_FUZZ=ON), each for
# SECONDS, from fresh seed corpora kept in the build folder. Any crash, leak,
# timeout or out-of-memory fails the run; its input is left in the build
# folder for a test case.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [more libFuzzer options]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
corpus=$build/fuzz-corpus
python3 "$src/fuzz/seeds.py" "$src" "$corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# The stage target reads packs as the loader's does, from the same seeds.
# The microphone's target reads a sound file after one byte: its seeds are
# the test sounds.
mkdir -p "$corpus/mic"
for f in "$src"/tests/fixtures/sounds/*.flac; do
  [ -e "$f" ] && { printf '\004' | cat - "$f" >"$corpus/mic/seed-$(basename "$f")"; }
done
for target in pack_loader stage script mic; do
  dict=$src/fuzz/pack.dict seeds=$corpus/pack_loader
  [ "$target" = script ] && dict=$src/fuzz/script.dict seeds=$corpus/script
  [ "$target" = stage ] && { mkdir -p "$corpus/stage"; cp -n "$seeds"/* "$corpus/stage/"; seeds=$corpus/stage; }
  dict_arg=(-dict="$dict")
  [ "$target" = mic ] && { dict_arg=(); seeds=$corpus/mic; }
  # Every finding kept in fuzz/cases/TARGET is run again first.
  if [ -d "$src/fuzz/cases/$target" ]; then cp -n "$src/fuzz/cases/$target"/* "$seeds/"; fi
  mkdir -p "$build/fuzz-artifacts/$target"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len=65536 \
    "${dict_arg[@]}" -artifact_prefix="$build/fuzz-artifacts/$target/" -print_final_stats=1 "$@" \
    "$seeds" 2>"$build/fuzz-$target.log" || { tail -40 "$build/fuzz-$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units" "$build/fuzz-$target.log" | sed "s/^/$target: /"
done
