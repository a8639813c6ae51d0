# The player's real audio device path under SDL's disk audio driver: the
# windowed player (on SDL's dummy video driver, so no display is needed)
# plays the fixture's track through the sound card code, which writes the
# mix to a raw file; the clock counted from that card drives the ticks. The
# file must hold the track's tone, frame for frame, from where the card
# stood when the track began.
source "$(dirname "$0")/lib.sh" "$@"
command -v python3 >/dev/null || { echo "missing python3" >&2; exit 1; }

printf 'tick 30\n' >"$work/script.txt"
: >"$work/in.raw"
set +e
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SDL_DISKAUDIOFILEIN="$work/in.raw" \
  timeout 60 "$player" --windowed --script "$work/script.txt" --course "$fixture" >"$work/run.out" 2>"$work/run.err"
status=$?
set -e
if grep -q "not built in" "$work/run.err"; then
  echo "skipped: this lessonplayer has no windowed player"
  exit 0
fi
expect_warnings run "$fixture_warnings"
[ "$status" = 0 ] || { fail "the player ended with status $status"; sed 's/^/  ! /' "$work/run.err" >&2; }
grep -q "without sound" "$work/run.err" && fail "the disk card was not used: $(grep 'without sound' "$work/run.err")"
[ -s "$work/out.raw" ] || fail "the card wrote nothing"

# The tone is 16-bit mono; the card's file is float stereo. The track stops
# itself on its frame 12, 11 ticks (20212 frames) after it began.
python3 - "$work/out.raw" "$fixture/sounds/tone.wav" <<'EOF' || fail "the card's mix is not the track"
import array, sys, wave
out = array.array("f")
with open(sys.argv[1], "rb") as f:
    out.frombytes(f.read())
with wave.open(sys.argv[2]) as w:
    tone = array.array("h", w.readframes(w.getnframes()))
tone = [s / 32768.0 for s in tone]
first = next((i for i in range(0, len(out) - 1, 2) if out[i] or out[i + 1]), None)
if first is None:
    sys.exit("only silence")
frame = first // 2
start = next((k for k in range(len(tone)) if tone[k] == out[first] and tone[k + 1] == out[first + 2]), None)
if start is None or start > 13230:
    sys.exit(f"the first sound is not the tone's first 0.3 s (at tone frame {start})")
n = 20212 - start - 2048  # leave the stop's own moment out
for i in range(n):
    l, r = out[2 * (frame + i)], out[2 * (frame + i) + 1]
    if l != tone[start + i] or r != tone[start + i]:
        sys.exit(f"mix frame {frame + i} differs from tone frame {start + i}")
print(f"tone frames {start}..{start + n} at mix frames {frame}..{frame + n}")
EOF

finish
