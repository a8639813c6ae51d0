# The lesson in the real window on a real sound server: under Xvfb, the
# player plays the bundled course's first pages through a private PulseAudio
# server, at the server's default latency and at PULSE_LATENCY_MSEC=200,
# while the server's monitor is recorded and the page counter on screen is
# watched (tests/scripts/picture_sound.py). Each stretch of speech of the
# headless player's mix of the same script must be in the recording, whole
# from its first millisecond, and where the timeline puts it: at each start
# the timeline waits for the frames the server already holds, never less;
# and each page change on screen must come with its sentence's first sample
# at the sink (the bounds and why they are that wide: picture_sound.py).
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool python3 pactl; do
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

for latency in "" 200; do
  name=run${latency:-default}
  before=$(grep -c "end of underrun" "$work/pulse.log" || true)
  set +e
  python3 "$tests/scripts/picture_sound.py" check "$player" "$work/script.txt" "$work" "$latency" "$name"
  status=$?
  set -e
  if grep -q "not built in" "$work/$name.err" 2>/dev/null; then
    echo "skipped: this lessonplayer has no windowed player"
    exit 0
  fi
  echo "PULSE_LATENCY_MSEC=${latency:-unset}: $(($(grep -c "end of underrun" "$work/pulse.log" || true) - before)) underrun ends in the server's log"
  [ "$status" = 0 ] || fail "PULSE_LATENCY_MSEC=${latency:-unset}: what the server played and the screen showed"
  grep -q "without sound" "$work/$name.err" 2>/dev/null && fail "the server was not used: $(grep 'without sound' "$work/$name.err")"
done
finish
