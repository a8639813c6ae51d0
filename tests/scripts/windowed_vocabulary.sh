# The learner opens the vocabulary panel in the real window: under Xvfb,
# xdotool clicks (real SDL mouse events) on Words, on the page's turn
# control and on the close control. Each click is checked in the trace (the
# script's `until` sees its effect) and in a capture of the display.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

# Each step waits for the effect of the click that the test makes meanwhile.
printf '%s\n' \
  "until / frame 203 1200" \
  "until voc frame 15 480" \
  "print mysound" \
  "until voc/page1 frame 8 480" \
  "until voc frame 1 480" \
  "click exitb" >"$work/script.txt"

start_player

cream="246,241,231"
await_step "the main screen"
settle; shot main
[ "$(pixel main 1700 600)" != "$cream" ] || fail "the panel shows before it is opened"
click 916 50                        # Words
await_step "the panel opens on lesson 1"
await_trace '"path":"mysound","playing":false' || fail "opening the panel left the lesson speaking"
settle; shot open
[ "$(pixel open 1700 600)" = "$cream" ] || fail "no panel on the display: $(pixel open 1700 600)"
words=$(python3 "$captures" digest "$work/open.ppm" 400 240 1880 920)
click 1648 178                      # the turn control
await_step "the page turns to its second side"
settle; shot turned
[ "$(python3 "$captures" digest "$work/turned.ppm" 400 240 1880 920)" != "$words" ] || fail "the words shown did not change"
click 1844 178                      # the close control
await_step "the panel closes"
settle; shot closed
[ "$(pixel closed 1700 600)" != "$cream" ] || fail "the panel still shows after closing"
click 1856 50                       # Exit

await_exit
