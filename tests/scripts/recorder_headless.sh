# The voice recorder through the whole headless player: the permission the
# script sets and the requests each opening makes while it is not granted,
# a recording from --mic-in played back through --audio-out on both
# channels, and the debug line at its end on standard error and as an event.
source "$(dirname "$0")/lib.sh" "$@"

run() {
  local name=$1
  shift
  set +e
  "$player" --headless --course "$course" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  set -e
}

# Not yet answered: every click on record asks again; granted: no request.
run permission <<'SCRIPT'
micpermission undetermined
tick 210
click record
tick 20
click record
tick 20
micpermission granted
click record
tick 20
print Recordd
SCRIPT
expect_status permission 0
[ "$(grep -c '^{"event":"micPermissionRequest"}$' "$work/permission.out")" = 2 ] ||
  fail "permission: not one request for each of the two clicks while undetermined"
expect_line permission '"frame":18'

# Two seconds of a tone as the microphone, recorded, played to its end.
run record --mic-in "$fixture/sounds/tone.wav" --audio-out "$work/mix.wav" <<'SCRIPT'
tick 210
click record
tick 20
click Recordd/rec_btn
tick 12
click Recordd/rec_btn
tick 2
print Recordd/play_btn
click Recordd/play_btn
tick 30
print Recordd/rec_btn
SCRIPT
expect_status record 0
expect_line record '{"event":"log","text":"SOUND_COMPLETE"}'
[ "$(grep -c '^SOUND_COMPLETE$' "$work/record.err")" = 1 ] || fail "record: no SOUND_COMPLETE line on standard error"
! grep -q 'warning' "$work/record.err" || fail "record: content warnings: $(cat "$work/record.err")"
[ "$(grep -c '"path":"Recordd/\(play\|rec\)_btn".*"visible":true' "$work/record.out")" = 2 ] ||
  fail "record: the play toggle after the capture, the record toggle after the playback"
# The playback sounds, the same on both channels (the sample-exact
# comparison with the input is the recorder's engine test).
sox "$work/mix.wav" "$work/left.wav" remix 1 2>/dev/null
sox "$work/mix.wav" "$work/right.wav" remix 2 2>/dev/null
[ "$(sox -m -v 1 "$work/left.wav" -v -1 "$work/right.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')" = 0.000000 ] ||
  fail "record: the channels differ"
sounding=$(sox "$work/left.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
[ "$sounding" != 0.000000 ] || fail "record: the playback is silent"

finish
