# The grammar section in the whole player on the bundled course: the grammar
# button opens the board and silences the lesson; panel 1 opens every panel
# and stage; Start on the top deck makes l6 sound; the exit control silences
# it and closes the board. The course check, which also listens to the
# narration, passes on the bundled course.
source "$(dirname "$0")/lib.sh" "$@"

run_headless grammar "$course" <<'SCRIPT'
until / frame 203 400
click a1
sound
until grammar/grammer/movieClip_6 frame 141 400
click grammar/grammer/movieClip_1/but5/button_1
until grammar/grammer/movieClip_1 frame 150 100
tick 12
print grammar/grammer/stageg/stageg1
click grammar/grammer/stageg/stageg6/gramar6/startg
tick 24
sound
print grammar/grammer/stageg/stageg6/gramar6
click grammar/grammer/grammarexit/exitg
sound
print grammar/grammer
SCRIPT
expect_status grammar 0
sounding() { grep '"sound"' "$work/grammar.out" | sed -n "${1}p"; }
[[ "$(sounding 1)" != *mysound* ]] || fail "grammar: the lesson still sounds after a1: $(sounding 1)"
[[ "$(sounding 2)" == *'"path":"grammar/Gsoundg/l6"'* ]] || fail "grammar: l6 does not sound after Start: $(sounding 2)"
[[ "$(sounding 3)" != *Gsoundg* ]] || fail "grammar: the narration sounds after the exit: $(sounding 3)"
# frame_of PATH : the frame that print PATH showed
frame_of() {
  python3 -c "
import json, sys
for line in open(sys.argv[1]):
    d = json.loads(line)
    if d.get('path') == sys.argv[2]: print(d['frame'])" "$work/grammar.out" "$1"
}
[ "$(frame_of grammar/grammer/stageg/stageg1)" = 11 ] || fail "grammar: stageg1 does not stand open"
[ "$(frame_of grammar/grammer/stageg/stageg6/gramar6)" = 2 ] || fail "grammar: Start does not show slide 2"
[ "$(frame_of grammar/grammer)" = 1 ] || fail "grammar: the exit does not close the board"

"$player" --check-course "$course" >"$work/check.out" 2>&1 || { fail "the course check fails"; sed 's/^/  | /' "$work/check.out" >&2; }
finish
