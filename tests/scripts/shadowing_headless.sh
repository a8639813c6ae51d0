# The shadowing mode through the whole headless player, the microphone
# taking a file (--mic-in) from each capture's start: the speaker
# shadowing himself gives the speaker's own melody, a slower and a faster
# take sung higher keep its shape, a silent take says so and the lesson goes
# on, and without the microphone's permission the mode stays off.
source "$(dirname "$0")/lib.sh" "$@"

run() {
  local name=$1
  shift
  run_headless "$name" "$course" "$@"
}

# Sentence 1 of the course (frames 2 to 149 of mysound at 24 fps), then
# silence, so that the file outlasts every capture.
sox "$course/sounds/mysound.flac" -c 1 "$work/self.wav" trim 0.0417 6.125 pad 0 4
sox "$work/self.wav" "$work/slow.wav" tempo -s 0.8 pitch 400
sox "$work/self.wav" "$work/fast.wav" tempo -s 1.25 pitch 400
sox -n -r 44100 -c 1 "$work/silent.wav" trim 0 20

dots() {
  for c in $(seq 0 63); do echo "print shadow/m$c"; echo "print shadow/t$c"; done
}

# The longest pause (16 s) holds the whole sentence; the mode comes on with
# S; after the take the speaker's sentence plays again with the timer held,
# then the take, then the pause runs out and the pages move on.
script() {
  cat <<SCRIPT
until / frame 203 1200
print shadowb
print shadow
click clock
click movieClip_5
click movieClip_5
print timerr
key s
print shadowb
until timerr/delaytime playing true 2000
until mysound playing true 2000
print timerr/delaytime
print shadow/mesg
$(dots)
until mysound playing false 2000
print timerr/delaytime
until timerr/delaytime playing true 2000
until txtcon frame 2 2000
SCRIPT
}

for take in self slow fast; do
  script | run "$take" --mic-in "$work/$take.wav"
  expect_status "$take" 0
  ! grep -q 'warning' "$work/$take.err" || fail "$take: content warnings: $(cat "$work/$take.err")"
  expect_line "$take" '"ok":true,"ticks":'
  expect_no_line "$take" '"ok":false'
done
expect_line self '"label":"t4"'
expect_line self '"text":"The speaker, then you"'
# Off at start, on after S.
python3 - "$work/self.out" <<'PY' || fail "self: the mode was not off at start and on after S"
import json, sys
toggles = [json.loads(l) for l in open(sys.argv[1]) if '"path":"shadowb"' in l]
strip = [json.loads(l) for l in open(sys.argv[1]) if '"path":"shadow"' in l]
assert [t["frame"] for t in toggles] == [1, 2], toggles
assert strip[0]["frame"] == 1, strip
PY
# The timer stands still while the model plays.
python3 - "$work/self.out" <<'PY' || fail "self: the pause timer ran while the speaker's sentence played again"
import json, sys
timer = [json.loads(l) for l in open(sys.argv[1]) if '"path":"timerr/delaytime"' in l]
assert not timer[0]["playing"] and not timer[1]["playing"] and timer[0]["frame"] == timer[1]["frame"], timer
PY

# The take's dots against the speaker's, in rows of one semitone: the
# median difference over the columns where both show.
compare() {
  python3 - "$work/$1.out" "$2" <<'PY'
import json, re, statistics, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if re.search(r'"path":"shadow/[mt][0-9]+"', l)]
at = {l["path"]: l["frame"] for l in lines}
diffs = [abs(at[f"shadow/m{c}"] - at[f"shadow/t{c}"]) for c in range(64)
         if at.get(f"shadow/m{c}", 1) > 1 and at.get(f"shadow/t{c}", 1) > 1]
shown = sum(1 for c in range(64) if at.get(f"shadow/m{c}", 1) > 1)
assert shown > 30 and len(diffs) == shown, (shown, len(diffs))
median = statistics.median(diffs)
print(f"{sys.argv[1]}: median {median} rows over {len(diffs)} columns", file=sys.stderr)
assert median <= float(sys.argv[2]), median
PY
}
compare self 0.5 || fail "self: the speaker shadowing himself does not give his own melody"
compare slow 1 || fail "slow: a slower take sung higher loses the speaker's shape"
compare fast 1 || fail "fast: a faster take sung higher loses the speaker's shape"

# A silent take: the mode says so, and the pause ends as it would have.
run silent --mic-in "$work/silent.wav" <<'SCRIPT'
until / frame 203 1200
key s
until timerr/delaytime playing true 2000
until txtcon frame 2 400
print shadow/mesg
SCRIPT
expect_status silent 0
expect_no_line silent '"ok":false'
expect_line silent '"text":"I didn'"'"'t hear you"'

# C after the take plays the speaker's sentence again while page 1 is shown;
# L makes the pause's end say the sentence again instead of moving on.
run again --mic-in "$work/self.wav" <<'SCRIPT'
until / frame 203 1200
click clock
click movieClip_5
click movieClip_5
key s
key l
print loopb
until timerr/delaytime playing true 2000
until mysound playing true 2000
until mysound playing false 2000
until timerr/delaytime playing true 2000
key c
print mysound
until mysound playing false 2000
until timerr/delaytime playing false 2000
print txtcon
until mysound playing true 600
print txtcon
SCRIPT
expect_status again 0
expect_no_line again '"ok":false'
expect_line again '"frame":2,"frames":2,"handCursor":true,"label":null,"path":"loopb"'
python3 - "$work/again.out" <<'PY' || fail "again: C did not replay the sentence, or the loop moved the pages on"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{"colour"')]
track = [l for l in lines if l["path"] == "mysound"]
pages = [l for l in lines if l["path"] == "txtcon"]
assert track[0]["playing"], track
assert [p["frame"] for p in pages] == [1, 1], pages
PY

# No permission: S says so on the toggle and the mode stays off.
run denied --mic-in "$work/self.wav" <<'SCRIPT'
micpermission denied
until / frame 203 1200
key s
print shadowb
print shadow
SCRIPT
expect_status denied 0
expect_line denied '"frame":3,"frames":3'
python3 - "$work/denied.out" <<'PY' || fail "denied: the strip came on without the microphone"
import json, sys
strip = [json.loads(l) for l in open(sys.argv[1]) if '"path":"shadow"' in l]
assert strip[-1]["frame"] == 1, strip
PY

finish
