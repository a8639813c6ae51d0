# The microphone on a real PulseAudio server started here (a null sink, its
# monitor as the microphone): a recording keeps what the server still held at
# the stop, its last 100 ms included (tests/recorder/sound_server_test.cpp).
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/pulse_server.sh"

start_pulse "$work/pulse" "$work/pulse.log" || { fail "no PulseAudio server: $(cat "$work/pulse.log")"; finish; }
# libpulse keeps a few small blocks of its own to the end of the process
# (tools/lsan.supp names them).
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
set +e
LP_SOUND_SERVER_TEST=1 SDL_AUDIODRIVER=pulseaudio "$build/tests/lp_recorder_tests" \
  --gtest_filter='MicOnASoundServer.*' >"$work/test.out" 2>&1
status=$?
set -e
stop_pulse
sed 's/^/  | /' "$work/test.out"
[ "$status" = 0 ] || fail "the sound server test failed"
grep -q '^\[  PASSED  \] 1 test' "$work/test.out" || fail "the sound server test did not run"
finish
