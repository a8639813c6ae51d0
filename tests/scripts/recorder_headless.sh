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

# A capture that outlasts the microphone's file (0.5 s of it, 3 s of
# capture): it ends normally, the file heard first in the playback, then
# silence until the capture's end (sample for sample: the engine test).
sox "$fixture/sounds/tone.wav" "$work/short.wav" trim 0 0.5
run short --mic-in "$work/short.wav" --audio-out "$work/short-mix.wav" <<'SCRIPT'
tick 210
click record
tick 20
click Recordd/rec_btn
tick 72
click Recordd/rec_btn
tick 2
click Recordd/play_btn
tick 90
SCRIPT
expect_status short 0
expect_line short '{"event":"log","text":"SOUND_COMPLETE"}'
# The playback starts after 304 ticks (frame 558600 of the mix).
peak() { sox "$work/short-mix.wav" -n trim "$1" "$2" stat 2>&1 | awk '/^Maximum amplitude/ {print $3}'; }
[ "$(peak 558600s 22050s)" != 0.000000 ] || fail "short: the file is not in the playback"
[ "$(peak 581000s 100000s)" = 0.000000 ] || fail "short: no silence after the file"

# No microphone (the headless player without --mic-in): the record toggle
# says so and records nothing; the play toggle stays hidden.
run nomic <<'SCRIPT'
tick 210
click record
tick 20
click Recordd/rec_btn
tick 5
print Recordd/rec_mesg
print Recordd/rec_lab
print Recordd/play_btn
SCRIPT
expect_status nomic 0
expect_line nomic '"frame":25,"frames":26,"handCursor":false,"label":null,"path":"Recordd/rec_mesg","playing":false'
expect_line nomic '"frame":1,"frames":2,"handCursor":false,"label":null,"path":"Recordd/rec_lab"'
expect_line nomic '"path":"Recordd/play_btn","playing":false,"visible":false'

finish
