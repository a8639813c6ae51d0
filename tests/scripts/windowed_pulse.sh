# The lesson in the real window on a real sound server: under Xvfb, the
# player plays the bundled course's first pages through a private PulseAudio
# server while the server's monitor is recorded. Each page's sentence must
# be in the recording, the sentence of the headless player's mix of the
# same run, whole from its first millisecond, and where the timeline puts
# it: at each start the timeline waits for the frames the server already
# holds (the server's latency and a buffer or two), so each sentence comes
# that much later after the one before than in the headless mix, never
# earlier; at the server's default latency and at PULSE_LATENCY_MSEC=200.
# On a loaded machine the recording itself at times loses or gains a
# stretch of about a buffer (with no underrun in the server's log), so a
# place may be off by up to 17 ms and a sentence's match be as low as 0.8;
# a sentence missing, cut at its start, or drifting shows all the same.
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool python3 parec; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/pulse_server.sh"
xvfb_pid=""
trap 'stop_pulse; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
start_xvfb 1920x1080x24 "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
start_pulse "$work/pulse" "$work/pulse.log" -vvvv || { fail "no PulseAudio server started"; finish; }
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

printf '%s\n' "until / frame 203 1000" "until txtcon frame 2 3000" "until txtcon frame 3 3000" "tick 72" \
  >"$work/script.txt"
"$player" --headless --script "$work/script.txt" --audio-out "$work/ref.wav" --audio-float >/dev/null 2>"$work/ref.err" ||
  fail "the headless reference run"

for latency in "" 200; do
  name=run${latency:-default}
  before=$(grep -c "end of underrun" "$work/pulse.log" || true)
  parec -d lp_sink.monitor --raw --format=float32le --rate=44100 --channels=1 --latency-msec=100 >"$work/$name.raw" &
  rec=$!
  set +e
  PULSE_LATENCY_MSEC=$latency SDL_AUDIODRIVER=pulseaudio SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    timeout 120 "$player" --script "$work/script.txt" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  set -e
  sleep 0.5
  kill "$rec" 2>/dev/null || true
  wait "$rec" 2>/dev/null || true
  if grep -q "not built in" "$work/$name.err"; then
    echo "skipped: this lessonplayer has no windowed player"
    exit 0
  fi
  echo "PULSE_LATENCY_MSEC=${latency:-unset}: $(($(grep -c "end of underrun" "$work/pulse.log" || true) - before)) underrun ends in the server's log"
  [ "$status" = 0 ] || { fail "PULSE_LATENCY_MSEC=${latency:-unset}: the player ended with status $status"; continue; }
  grep -q "without sound" "$work/$name.err" && fail "the server was not used: $(grep 'without sound' "$work/$name.err")"
  python3 - "$work/$name.raw" "$work/ref.wav" "${latency:-unset}" "${latency:-30}" <<'PY' || fail "PULSE_LATENCY_MSEC=${latency:-unset}: what the server played"
import array, sys
rec = array.array("f")
rec.frombytes(open(sys.argv[1], "rb").read()[: (len(open(sys.argv[1], "rb").read()) // 4) * 4])
data = open(sys.argv[2], "rb").read()
at = data.index(b"data") + 8
ref = array.array("f")
ref.frombytes(data[at:at + (len(data) - at) // 8 * 8])
ref = ref[0::2]
BIN = 44  # about 1 ms

def envelope(x):
    return [sum(abs(v) for v in x[i:i + BIN]) / BIN for i in range(0, len(x) - BIN, BIN)]

er, ec = envelope(ref), envelope(rec)
c10 = [sum(ec[j:j + 10]) for j in range(0, len(ec), 10)]
# The sentences: sound after at least 0.3 s of silence in the reference.
onsets, quiet = [], 300
for i, v in enumerate(er):
    if v > 0.005:
        if quiet >= 300:
            onsets.append(i)
        quiet = 0
    else:
        quiet += 1
# The pages' first five stretches of speech (a sentence may pause 0.3 s
# within itself; a new page's sentence is a new voice, whose start waits).
assert len(onsets) >= 5, f"the reference holds {len(onsets)} stretches of speech, not 5"

def corr(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = sum((x - ma) ** 2 for x in a) ** 0.5
    db = sum((y - mb) ** 2 for y in b) ** 0.5
    return num / (da * db) if da and db else 0

# Each sentence from 0.3 s in, one second of it, found in the recording;
# the next is looked for after the one before, its wait included.
places = []
for k, o in enumerate(onsets[:5]):
    probe = er[o + 300:o + 1300]
    guess = None if not places else places[-1][0] + 300 + o - onsets[k - 1]
    lags = range(0, len(ec) - len(probe)) if guess is None else range(max(0, guess - 50), min(len(ec) - len(probe), guess + 600))
    # A search at 10 ms first (on the envelopes summed over 10 ms), then
    # the millisecond.
    p10 = [sum(probe[j:j + 10]) for j in range(0, len(probe), 10)]
    best = 10 * max(range(lags.start // 10, (lags.stop - 1) // 10),
                    key=lambda l: corr(p10, c10[l:l + len(p10)]))
    fine = range(max(0, best - 15), min(len(ec) - len(probe), best + 16))
    best = max(fine, key=lambda l: corr(probe, ec[l:l + len(probe)]))
    places.append((best - 300, corr(probe, ec[best:best + len(probe)])))
for k, (p, c) in enumerate(places):
    assert c > 0.8, f"speech {k + 1} is not in the recording (correlation {c:.2f})"
    # Whole from its start: the first 30 ms carry their sound (a start the
    # mixer had passed would be silence here).
    head = sum(ec[p:p + 30]) / max(1e-9, sum(er[onsets[k]:onsets[k] + 30]))
    assert head > 0.5, f"speech {k + 1} lost its start (its first 30 ms at {head:.2f} of the headless mix)"
# Each start waits for what the server holds: the server's latency, the
# buffer being filled and the first decode, 17 ms for the recording's own
# slips.
most = int(sys.argv[4]) + 60 + 17
waits = [(places[k][0] - onsets[k]) - (places[k - 1][0] - onsets[k - 1]) for k in range(1, len(places))]
for k, w in enumerate(waits):
    assert -17 <= w <= most, f"speech {k + 2} came {w} ms later after speech {k + 1} than in the headless mix"
print(f"PULSE_LATENCY_MSEC={sys.argv[3]}: stretches of speech 1-5 whole in the recording (correlation "
      + ", ".join(f"{c:.3f}" for _, c in places) + "); the timeline waited "
      + ", ".join(f"{w} ms" for w in waits) + " before speech 2-5")
PY
done
finish
