# The window under rough handling, under Xvfb: a quiz field takes non-ASCII
# text, control keys and 1,500 characters more; the
# window is resized many times, down to one pixel and past the screen, and
# back to full screen, and still answers a click; then the X server is
# killed and the player ends within seconds, status 1, with one line.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

field=quizehome/levelqiz/input_txt1
printf '%s\n' \
  "until / frame 203 1200" \
  "until quizehome frame 15 480" \
  "until quizehome/levelqiz/ansewer label w 2400" \
  "print $field" \
  "until quizehome/levelqiz/ansewer label n 2400" \
  "tick 100000" >"$work/script.txt"

start_player
await_step "the main screen"
click 1156 50                       # the quiz control
await_step "the quiz panel opens"
click 1130 584                      # the answer field of question 1
xdotool type --delay 60 "Grüße 日本語 ÇĞ x"
# Control keys and chords: none may type a character.
xdotool key --delay 20 Tab Escape ctrl+b ctrl+z Insert F11 ctrl+Delete Left Right
click 1130 584                      # Escape may have left the field
xdotool key --delay 20 End
long=$(printf 'abcdefghij%.0s' $(seq 150))
xdotool type --delay 2 "$long"
click 960 688                       # check: the answer is wrong
await_step "a long answer is checked"
await_trace "\"path\":\"$field\"" || fail "no print of the answer field"
python3 - "$work/run.out" "$field" <<'PY' || fail "the field's text: $(grep -c . "$work/run.out") trace lines"
import json, sys
text = next(json.loads(l)["text"] for l in open(sys.argv[1]) if f'"path":"{sys.argv[2]}"' in l)
# xdotool maps the letters Xvfb's keyboard lacks one at a time, and under
# load some arrive as another case or not at all; the ASCII ones all arrive.
assert text.startswith("Gr") and any(ord(c) > 0x7F for c in text), text[:40]
assert text.endswith("x" + "abcdefghij" * 150), (len(text), text[:40])
assert not any(ord(c) < 0x20 or ord(c) == 0x7F for c in text)
PY

wid=$(xdotool search --name '^lessonplayer$' | head -1)
[ -n "$wid" ] || fail "no window"
for _ in $(seq 8); do
  for size in "640 480" "1 1" "300 1000" "5000 3000" "1920 1080"; do
    xdotool windowsize "$wid" $size
    sleep 0.05
  done
done
kill -0 "$player_pid" || fail "the player ended while the window was resized"
settle
click 1252 688                      # show answer of question 1
await_step "after the resizes the window still answers a click"

kill "$xvfb_pid"
xvfb_pid=""
status=0
for _ in $(seq 100); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$player_pid" 2>/dev/null && fail "the player still runs 5 s after the display went"
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 1 ] || fail "with the display gone the run ended with status $status"
lines=$(grep -v '^CRITICAL: \|^ALSA lib' "$work/run.err" || true)
[ "$lines" = "lessonplayer: the connection to the display was lost" ] || fail "standard error: $lines"
finish
