# The lesson speaks by itself in the real window: under Xvfb, with SDL's
# disk audio driver writing the sound card's output to a file, the player
# runs the bundled course's intro to the main screen, shows page 1's text
# and portrait, speaks sentence 1 when the timeline reaches its label, and
# moves on to page 2 by itself after the pause.
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
[ -f "$tests/scripts/lsan.supp" ] && export LSAN_OPTIONS="suppressions=$tests/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

printf '%s\n' \
  "until / frame 60 1000" \
  "screenshot $work/intro.png" \
  "until / frame 203 1000" \
  "print txtcon" \
  "print persons" \
  "tick 6" \
  "screenshot $work/page1.png" \
  "until txtcon frame 2 3000" \
  "print txtcon" \
  "click exitb" >"$work/script.txt"
: >"$work/in.raw"
set +e
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SDL_DISKAUDIOFILEIN="$work/in.raw" \
  timeout 120 "$player" --trace --script "$work/script.txt" >"$work/run.out" 2>"$work/run.err"
echo $? >"$work/run.status"
set -e
if grep -q "not built in" "$work/run.err"; then
  echo "skipped: this lessonplayer has no windowed player"
  exit 0
fi
expect_status run 0
expect_line run '{"event":"fullscreen"}'
expect_line run '"exists":true,"frame":1,"frames":282,'
expect_line run '"label":"l1woman1","path":"persons"'
expect_line run '{"ok":true,"ticks":143,"until":"/"}'
expect_line run '"exists":true,"frame":2,"frames":282,'
expect_line run '{"code":0,"event":"exit"}'
if grep -q "without sound" "$work/run.err"; then fail "the disk card was not used"; fi

# The screenshots: the intro shows the stage's navy around the logo; page 1
# shows light sentence text in its panel and the speaker's portrait.
python3 "$tests/scripts/png_checks.py" "$work/intro.png" "$work/page1.png" || fail "what the window showed"

# The sound: sentence 1 starts when the timeline reaches its label on
# mysound, 202 ticks into the run (the root scene's frame 203).
python3 - "$work/out.raw" "$course/pack.json" <<'PY' || fail "what the card played"
import array, json, sys
out = array.array("f")
out.frombytes(open(sys.argv[1], "rb").read())
fps = json.load(open(sys.argv[2]))["stage"]["fps"]
frames = len(out) // 2
loud = next((i for i in range(frames) if abs(out[2 * i]) > 0.01), None)
assert loud is not None, "only silence"
label_at = 202 / fps
heard_at = loud / 44100
# The speech begins within its first 0.1 s; the card's buffer adds a few ms.
assert 0 <= heard_at - label_at < 0.15, f"sentence 1 heard at {heard_at:.3f} s, its label reached at {label_at:.3f} s"
print(f"sentence 1 heard at {heard_at:.3f} s; label reached at {label_at:.3f} s")
PY
finish
