# The keys in the whole player on the bundled course, headless: R during
# sentence 1 says it again from its label, R during the pause after it
# cancels the pause and says the sentence just heard again, in full, before
# the pages move on; Escape with nothing open and F11 change no clip, F11
# asks the platform for full screen on or off.
source "$(dirname "$0")/lib.sh" "$@"

run_headless keys "$course" <<'SCRIPT'
timeline mysound
until / frame 203 1200
tick 30
key r
print mysound
until timerr/delaytime playing true 2000
key r
print timerr/delaytime
print mysound
print txtcon
until mysound playing false 2000
until txtcon frame 2 2000
key escape
key f11
print txtcon
SCRIPT
expect_status keys 0
python3 - "$work/keys.out" <<'PY' || fail "keys: replay did not say the sentence again (output above)"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
timeline = next(l for l in lines if "actions" in l)
label = timeline["labels"]["s1"]
cue = min(f for f in timeline["actions"] if f > label)
prints = [l for l in lines if "path" in l]
# R while sentence 1 sounds: back to its label, playing.
assert prints[0]["path"] == "mysound" and prints[0]["frame"] == label and prints[0]["playing"], prints[0]
# R in the pause: the pause is gone, sentence 1 plays from its label, page 1 holds.
assert prints[1]["frame"] == 1 and not prints[1]["playing"], prints[1]
assert prints[2]["frame"] == label and prints[2]["playing"], prints[2]
assert prints[3]["frame"] == 1, prints[3]
untils = [l for l in lines if "until" in l]
# The whole sentence sounds again, from its label to its cue.
assert untils[2]["until"] == "mysound" and untils[2]["ticks"] == cue - label, (untils[2], cue, label)
assert all(u["ok"] for u in untils), untils
assert prints[4]["frame"] == 2, prints[4]
PY
[ "$(grep -c '"event":"toggleFullScreen"' "$work/keys.out")" = 1 ] || fail "keys: F11 did not ask for full screen"
finish
