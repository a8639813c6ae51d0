# The about panel in the real window: under Xvfb, xdotool clicks (real SDL
# mouse events) the about button, hovers over the panel's close control and
# clicks it. Each click is checked in the trace (the script's `until` sees
# its effect) and in a capture of the display. With LP_SHOTS=DIR the capture
# of the open panel is kept as DIR/about.png.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

printf '%s\n' \
  "until / frame 203 1200" \
  "until aboutt frame 17 480" \
  "print aboutt/exitt3" \
  "until aboutt frame 1 480" \
  "print aboutt" \
  "until aboutt frame 17 480" \
  "click exitb" >"$work/script.txt"

start_player

cream="246,241,231"
await_step "the main screen"
xdotool mousemove 960 600
settle; shot main
[ "$(pixel main 960 930)" != "$cream" ] || fail "the panel shows before it is opened: $(pixel main 960 930)"

click 1396 50                       # about, in the top bar
await_step "the panel opens"
grep -q '"handCursor":true,.*"path":"aboutt/exitt3"' "$work/run.out" || fail "the close control has no hand cursor"
xdotool mousemove 960 600
settle; shot open
[ "$(pixel open 960 930)" = "$cream" ] || fail "no cream panel on the display: $(pixel open 960 930)"
[ -n "${LP_SHOTS:-}" ] && import -window root -depth 8 "$LP_SHOTS/about.png"

# The close control's face, left of its cross: navy at rest, coral under the pointer.
xdotool mousemove 1852 182
sleep 0.6; shot hover
[ "$(pixel hover 1830 182)" != "$(pixel open 1830 182)" ] || fail "the close control shows no hover look"

click 1852 182                      # exitt3
await_step "the panel closes"
grep -q '"frame":1,"frames":28,.*"path":"aboutt","playing":false' "$work/run.out" || fail "the panel does not rest on frame 1"
xdotool mousemove 960 600
settle; shot closed
[ "$(pixel closed 960 930)" = "$(pixel main 960 930)" ] || fail "the panel is still on the display after closing"

click 1396 50                       # about again: the player holds the window till then
await_step "the panel opens again"

await_exit
