# The learner answers a quiz question in the real window: under Xvfb,
# xdotool clicks the quiz control, clicks the answer field of question 1,
# types a wrong answer and checks it ("w"), clears and types the answer with
# a slip that Backspace corrects, and presses Enter ("c"). The captures show
# the verdict's badge and a caret that blinks.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

printf '%s\n' \
  "until / frame 203 1200" \
  "until quizehome frame 15 480" \
  "until quizehome/levelqiz/ansewer label w 480" \
  "until quizehome/levelqiz/ansewer label c 480" \
  "print quizehome/levelqiz/input_txt1" \
  "until quizehome/levelqiz/ansewer label n 480" \
  "click exitb" >"$work/script.txt"

start_player
# The dark pixels of the answer field of question 1: its text and caret.
inked() {
  python3 -c "
import sys; sys.path.insert(0, '$tests/scripts'); import capture_checks as c
_, _, px = c.pixels('$work/$1.ppm')
print(sum(1 for y in range(558, 610) for x in range(868, 1392) if sum(px(x, y)) < 300))"
}
field="1130 584"          # the answer field of question 1
check="960 688"          # its check control
badge="1494 556"         # the verdict's badge

await_step "the main screen"
click 1156 50                       # the quiz control
await_step "the quiz panel opens"
click $field
xdotool type --delay 40 "Beautiful"
click $check
await_step "a capital letter is wrong"
settle; shot wrong
[ "$(pixel wrong $badge)" = "184,63,42" ] || fail "no coral badge for a wrong answer: $(pixel wrong $badge)"

click $field
xdotool key --delay 40 End
for _ in $(seq 9); do xdotool key --delay 20 BackSpace; done
xdotool type --delay 40 "beautifull"
xdotool key --delay 40 BackSpace Return
await_step "Enter checks the corrected answer"
await_trace '"path":"quizehome/levelqiz/input_txt1"' || fail "no print of the answer field"
grep '"path":"quizehome/levelqiz/input_txt1"' "$work/run.out" | grep -q '"text":"beautiful"' ||
  fail "the field does not hold the typed answer: $(grep input_txt1 "$work/run.out")"
settle; shot right
[ "$(pixel right $badge)" = "42,117,72" ] || fail "no green badge for the right answer: $(pixel right $badge)"

# The caret blinks: over two seconds the field shows it and hides it. The
# waits between shots differ, so that shots slow enough to take one blink
# each cannot all catch the same phase.
counts=""
for i in 1 2 3 4 5 6; do shot "blink$i"; counts="$counts $(inked "blink$i")"; sleep "0.$((10 + 7 * i))"; done
[ "$(printf '%s\n' $counts | sort -u | wc -l)" -ge 2 ] || fail "the caret does not blink (dark pixels:$counts)"

click 1252 688                      # show answer of question 1
await_step "showing the answer clears the verdict"

await_exit
