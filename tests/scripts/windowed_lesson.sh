# The lesson speaks by itself in the real window: under Xvfb, with SDL's
# disk audio driver writing the sound card's output to a file, the player
# runs the bundled course's intro to the main screen, shows page 1's text
# and portrait, speaks sentence 1 when the timeline reaches its label, and
# moves on to page 2 by itself after the pause.
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
start_xvfb 1920x1080x24 "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

printf '%s\n' \
  "until / frame 60 1000" \
  "screenshot $work/intro.png" \
  "until / frame 203 1000" \
  "print txtcon" \
  "print persons" \
  "tick 6" \
  "screenshot $work/page1.png" \
  "until txtcon frame 2 3000" \
  "tick 24" \
  "print txtcon" \
  "click exitb" >"$work/script.txt"
: >"$work/in.raw"
set +e
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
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
expect_line run '{"ok":true,"ticks":'
expect_line run '"exists":true,"frame":2,"frames":282,'
expect_line run '{"code":0,"event":"exit"}'
if grep -q "without sound" "$work/run.err"; then fail "the disk card was not used"; fi

# The screenshots: the intro shows the stage's navy around the logo; page 1
# shows light sentence text in its panel and the speaker's portrait.
python3 "$tests/scripts/capture_checks.py" "$work/intro.png" "$work/page1.png" || fail "what the window showed"

# The sound: the headless player's mix of the same run is exact (its device
# keeps step with the ticks). The card's file holds the same samples, shifted
# by the silence the card played before the clock started, and by the wait
# of the timeline at each later start of a track (the card's latency and a
# buffer or two, so that the track is heard from its first sample): sentence
# 1 starts when the timeline reaches its label, and sentence 2 when the
# pause has moved the page on, with no drift in between.
printf '%s\n' "until / frame 203 1000" "until txtcon frame 2 3000" "tick 24" >"$work/ref.txt"
"$player" --headless --script "$work/ref.txt" --audio-out "$work/ref.wav" --audio-float >/dev/null 2>"$work/ref.err" ||
  fail "the headless reference run"
python3 - "$work/out.raw" "$work/ref.wav" <<'PY' || fail "what the card played"
import array, sys
card = array.array("f")
card.frombytes(open(sys.argv[1], "rb").read())
data = open(sys.argv[2], "rb").read()
at = data.index(b"data") + 8
ref = array.array("f")
ref.frombytes(data[at:at + (len(data) - at) // 8 * 8])
card, ref = card[0::2], ref[0::2]
onset = next(i for i, v in enumerate(ref) if abs(v) > 0.01)
print(f"sentence 1 begins {onset / 44100:.3f} s into the reference run")
# The card's start-up silence (longer on a busy machine): where a stretch
# from the middle of sentence 1 lies in the card's file.
mid = onset + 22050
probe = ref[mid:mid + 4410]
shift = next((i - mid for i in range(mid, len(card) - len(probe))
              if card[i] == probe[0] and card[i:i + len(probe)] == probe), None)
assert shift is not None, "the card's file does not hold sentence 1"
end = len(ref) - 4410
# Where the two part, the card is silent (the timeline waits for a track
# that starts): the reference's sound from there is found again in the
# card's file, later by the wait. A track that starts late on a busy
# machine leaves out the start of its sound rather than play late: samples
# may be missing (silent in the card's file), never different or moved.
i, waits, missing = onset - 4410, [], 0
while i < end and i + shift + 4410 < len(card):
    if card[i + shift] == ref[i]:
        i += 1
        continue
    assert card[i + shift] == 0, f"the card's sound differs from the reference at {i / 44100:.4f} s"
    j = next((j for j in range(i + shift, len(card)) if card[j] != 0), None)
    if j is None or j + 4410 > len(card):
        break
    run = card[j:j + 4410]
    k = next((k for k in range(i, min(end, i + 22050)) if ref[k] == run[0] and ref[k:k + 4410] == run), None)
    assert k is not None, f"the card's sound at {j / 44100:.4f} s is not the reference's after {i / 44100:.4f} s"
    assert j - k >= shift, f"the sound at {k / 44100:.4f} s of the reference came early"
    waits.append((j - k - shift) / 44.1)
    missing += k - i
    shift, i = j - k, k
assert missing < 44100 // 2, f"{missing / 44100:.2f} s of the sentences' sound is missing"
assert i - onset > 8 * 44100, "the run is too short to hold both sentences"
print(f"the card matches the reference for {(i - onset) / 44100:.1f} s; the timeline waited "
      + ", ".join(f"{w:.0f} ms" for w in waits) + f" at later starts; {missing} samples left out")
PY
finish
