# The headless player's audio through the whole program: --audio-out writes
# the virtual device's mix, exact and in step with the ticks; bad file
# options end the run with one line.
source "$(dirname "$0")/lib.sh" "$@"

# run_audio NAME ARGS... <<SCRIPT : like run_headless, with more arguments,
# on the fixture
run_audio() {
  local name=$1
  shift
  expect_warnings "$name" "$fixture_warnings"
  set +e
  "$player" --headless --course "$fixture" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  set -e
}

# max_amplitude FILE [TRIM ARGS] : the largest sample, as sox measures it
max_amplitude() {
  local file=$1
  shift
  sox "$file" -n "$@" stat 2>&1 | awk '/^Maximum amplitude/ {print $3}'
}

# The fixture's track plays its 0.5 s tone from frame 1 and stops itself on
# its frame 12, after 11 ticks: floor(11 * 44100 / 24) = 20212 frames.
run_audio mix --audio-out "$work/mix.wav" <<'SCRIPT'
tick 5
sound
tick 15
SCRIPT
expect_status mix 0
expect_line mix '{"sound":{"sounding":[{"path":"track","seconds":0.20833333333333334}],"volume":1.0}}'
[ "$(soxi -s "$work/mix.wav" 2>/dev/null)" = 36750 ] || fail "mix: not 20 ticks of sound (36750 frames)"
[ "$(soxi -c "$work/mix.wav" 2>/dev/null)" = 2 ] || fail "mix: not stereo"
# Both channels hold the tone's samples exactly, then silence.
sox -D "$work/mix.wav" -c 1 "$work/played.wav" trim 0s 20212s 2>/dev/null
sox -D "$fixture/sounds/tone.wav" "$work/tone.wav" trim 0s 20212s 2>/dev/null
[ "$(sox -m -v 1 "$work/played.wav" -v -1 "$work/tone.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')" = 0.000000 ] ||
  fail "mix: the first 11 ticks are not the tone"
[ "$(max_amplitude "$work/played.wav")" != 0.000000 ] || fail "mix: silent"
[ "$(max_amplitude "$work/mix.wav" trim 20212s)" = 0.000000 ] || fail "mix: sound after the track stopped"
[ "$(soxi -b "$work/mix.wav" 2>/dev/null)" = 16 ] || fail "mix: not 16-bit PCM"

# --audio-float: the same mix as 32-bit float, replacing the file there.
cp "$work/mix.wav" "$work/first.wav"
run_audio float --audio-out "$work/mix.wav" --audio-float <<'SCRIPT'
tick 30
SCRIPT
expect_status float 0
[ "$(soxi -e "$work/mix.wav" 2>/dev/null)" = "Floating Point PCM" ] || fail "float: not float"
[ "$(soxi -s "$work/mix.wav" 2>/dev/null)" = 55125 ] || fail "float: not 30 ticks of sound (55125 frames)"
sox -D "$work/mix.wav" -b 16 -c 1 "$work/float16.wav" trim 0s 20212s 2>/dev/null
[ "$(sox -m -v 1 "$work/float16.wav" -v -1 "$work/played.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')" = 0.000000 ] ||
  fail "float: not the same sound as the 16-bit mix"

# The microphone permission as the script sets it; a bad status is a line error.
run_audio permission --mic-in "$fixture/sounds/tone.wav" <<'SCRIPT'
micpermission denied
micpermission maybe
tick 2
SCRIPT
expect_status permission 2
expect_line permission '{"error":"micpermission takes granted, denied or undetermined, not maybe","line":2}'

# --speed 0.7: 24 ticks take 24 / 16.8 s of mix; the script's speed command
# takes only the offered speeds; a bad --speed ends the run with one line.
run_audio slow --speed 0.7 --audio-out "$work/slow.wav" <<'SCRIPT'
tick 24
speed 0.5
SCRIPT
expect_status slow 2
[ "$(soxi -s "$work/slow.wav" 2>/dev/null)" = 63000 ] || fail "slow: not 24 ticks at 70 % (63000 frames)"
expect_line slow '{"error":"speed takes 1, 0.85 or 0.7, not 0.5","line":2}'
run_audio badspeed --speed 2 </dev/null
expect_status badspeed 2
grep -q '^lessonplayer: --speed takes 1, 0.85 or 0.7, not 2$' "$work/badspeed.err" || fail "badspeed: no clear line"

# Files that cannot be used: one line on standard error, status 2.
run_audio badout --audio-out "$work/no-such-folder/mix.wav" </dev/null
expect_status badout 2
grep -q '^lessonplayer: cannot write --audio-out ' "$work/badout.err" || fail "badout: no clear line"
run_audio badin --mic-in "$work/no-such-input.wav" </dev/null
expect_status badin 2
grep -q '^lessonplayer: cannot read --mic-in ' "$work/badin.err" || fail "badin: no clear line"
[ "$(wc -l <"$work/badin.err")" -eq 1 ] || fail "badin: more than one line on stderr"

finish
