# The course build gives the same pack, byte for byte, whatever its job
# count and whichever clips it finds cached: every clip depends on its text
# and voice alone, never on the clips made before it. A sentence that
# several clips say (topic 3's rule says its model sentence again) is made
# once for them all, or once for each where the other clips are cached.
# The Piper voices' models come from a folder the author gives as well as
# from the download folder, and a model to be had from neither is one line
# naming it.
#   bash reproducible_build.sh COURSEBUILD COURSE_DIR FONT_DIR FESTIVAL VOICE_DOWNLOADS
set -euo pipefail
coursebuild=$1 course=$2 fonts=$3 festival=$4 downloads=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# build NAME JOBS [OPTION...] : builds the pack $work/NAME with the cache $work/NAME.cache
build() {
  local name=$1 jobs=$2
  shift 2
  "$coursebuild" --course "$course" --out "$work/$name" --cache "$work/$name.cache" --fonts "$fonts" \
    --festival "$festival" --voice-downloads "$downloads" --jobs "$jobs" "$@" >"$work/$name.log" 2>&1 || {
    fail "$name: coursebuild failed"
    sed 's/^/  | /' "$work/$name.log" >&2
  }
}

# sums NAME : the checksum of every file of the pack NAME
sums() { (cd "$work/$1" && find . -type f | LC_ALL=C sort | xargs sha256sum); }

same_as_first() {
  diff <(sums one) <(sums "$1") >"$work/$1.diff" || {
    fail "$1: the pack differs from the one built with one job"
    sed 's/^/  | /' "$work/$1.diff" >&2
  }
}

build one 1
[ -s "$work/one/sounds/mysound.flac" ] || fail "one: the pack has no mysound.flac"

build four 4
same_as_first four

# Half of the clips cached (every second one by name): the rest are made
# after other sentences than in the first build.
mkdir "$work/half.cache"
find "$work/one.cache" -name '*.flac' | LC_ALL=C sort | awk 'NR % 2' | xargs cp -t "$work/half.cache"
build half 2
same_as_first half

# The models from a folder of their own, with no way to download: the same pack.
mkdir "$work/models" "$work/empty"
find -L "$downloads" -name '*.onnx' -o -name '*.onnx.json' | while read -r f; do
  ln -sf "$(readlink -f "$f")" "$work/models/$(basename "$f")"
done
HF_HUB_OFFLINE=1 build folder 2 --voices "$work/models" --voice-downloads "$work/empty"
same_as_first folder

if HF_HUB_OFFLINE=1 "$coursebuild" --course "$course" --out "$work/none" --cache "$work/none.cache" --fonts "$fonts" \
  --festival "$festival" --voices "$work/empty" --voice-downloads "$work/empty" 2>"$work/none.err"; then
  fail "a build without its voice models succeeded"
fi
# Beside the mini course's own warnings, the one line of the error.
grep -v 'warning:' "$work/none.err" >"$work/none.error" || true
[ "$(wc -l <"$work/none.error")" -eq 1 ] &&
  grep -q "^coursebuild: voice model en_GB-cori-high: not in $work/empty, and not to be had" "$work/none.error" ||
  fail "no models: $(cat "$work/none.err")"

if "$coursebuild" --course "$course" --out "$work/bad" --cache "$work/bad.cache" --fonts "$fonts" --jobs 0 \
  2>"$work/bad.err"; then
  fail "--jobs 0 was accepted"
fi
grep -qF -- "--jobs needs a whole number from 1 up, not '0'" "$work/bad.err" || fail "--jobs 0: $(cat "$work/bad.err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
