#!/usr/bin/env bash
# The melody tracker against Praat on the first N (default 50) sentence
# clips of the course build's cache, in file-name order.
#   tools/pitch-check/run.sh BUILD_DIR [N]
set -euo pipefail
build=$(realpath "${1:?usage: run.sh BUILD_DIR [N]}")
n=${2:-50}
here=$(cd "$(dirname "$0")" && pwd)
command -v praat >/dev/null || { echo "run.sh: praat is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=()
for clip in $(ls "$build"/coursebuild-cache/*.flac | head -n "$n"); do
  name=$(basename "$clip" .flac)
  "$build"/tools/pitch-check/pitch-dump "$clip" >"$work/$name.ours"
  praat --run "$here/praat_pitch.praat" "$clip" >"$work/$name.praat"
  args+=("$work/$name.ours" "$work/$name.praat")
done
python3 "$here/compare.py" "${args[@]}" | sed "s#$work/##"
