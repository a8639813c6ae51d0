# The audio engine on a real sound server: a private PulseAudio server is
# stopped while the engine plays and, after the engine is gone, killed or
# woken again; the engine's test (built with the address sanitizer) must
# find its card's thread never running into freed memory, and closing must
# not wait on the stopped server. Then the sound heard against the clock.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/pulse_server.sh"
bin=$build/tests/lp_audio_tests
[ -x "$bin" ] || { echo "skipped: no audio tests built"; exit 0; }
for what in stopped-then-killed stopped-then-continued lost-then-killed; do
  start_pulse "$work/pulse-$what" "$work/pulse-$what.log" || { fail "no PulseAudio server started"; break; }
  set +e
  LP_SERVER_PID=$pulse_pid LP_SERVER_CASE=$what SDL_AUDIODRIVER=pulseaudio \
    timeout 60 "$bin" --gtest_filter='SoundServer.TheCardIsClosed*' >"$work/$what.out" 2>&1
  status=$?
  set -e
  kill -CONT "$pulse_pid" 2>/dev/null || true
  stop_pulse
  if [ "$status" != 0 ] || ! grep -q "PASSED.*1 test" "$work/$what.out"; then
    fail "$what: the engine's test ended with status $status"
    sed 's/^/  ! /' "$work/$what.out" | tail -30 >&2
  fi
done
# A server killed and started again on the same socket: played on again.
start_pulse "$work/pulse-back" "$work/pulse-back.log" || fail "no PulseAudio server started"
if [ -n "${pulse_pid:-}" ]; then
  restart="bash -c 'source $tests/scripts/pulse_server.sh; start_pulse $work/pulse-back $work/pulse-back.log >/dev/null && echo \$pulse_pid'"
  set +e
  LP_SERVER_PID=$pulse_pid LP_SERVER_RESTART=$restart SDL_AUDIODRIVER=pulseaudio \
    timeout 60 "$bin" --gtest_filter='SoundServer.AServerThatComesBack*' >"$work/back.out" 2>&1
  status=$?
  set -e
  if [ "$status" != 0 ] || ! grep -q "PASSED.*1 test" "$work/back.out"; then
    fail "a server that came back: the engine's test ended with status $status"
    sed 's/^/  ! /' "$work/back.out" | grep -v "^  ! *#" | tail -15 >&2
  fi
  pulse_pid=""
fi

# The sound heard against the clock the picture follows, at the server's
# default latency and three others: each click within 5 ms.
start_pulse "$work/pulse-offset" "$work/pulse-offset.log" || fail "no PulseAudio server started"
for latency in "" 20 100 200; do
  [ -n "${pulse_pid:-}" ] || break
  set +e
  PULSE_LATENCY_MSEC=$latency LP_SERVER_PID=$pulse_pid LP_SERVER_OFFSET=1 SDL_AUDIODRIVER=pulseaudio \
    timeout 60 "$bin" --gtest_filter='SoundServer.EachClick*' >"$work/offset$latency.out" 2>&1
  status=$?
  set -e
  grep "sound after picture" "$work/offset$latency.out" || true
  if [ "$status" != 0 ] || ! grep -q "PASSED.*1 test" "$work/offset$latency.out"; then
    fail "PULSE_LATENCY_MSEC=${latency:-unset}: the sound and the clock parted"
    sed 's/^/  ! /' "$work/offset$latency.out" | grep -v "^  ! *#" | tail -15 >&2
  fi
done
stop_pulse
finish
