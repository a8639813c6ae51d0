# The learner steers the lesson in the real window: under Xvfb, xdotool
# clicks (real SDL mouse events) on play, pause, next, the colour swatches,
# the clock and its arrows, and a lesson button of the bundled course. Each
# click is checked in the trace (the script's `until` sees its effect) and
# in a capture of the display.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

orange='{"am":1,"ao":0,"bm":0.082,"bo":0,"gm":0.478,"go":0,"rm":0.996,"ro":0}'
white='{"am":1,"ao":0,"bm":10,"bo":0,"gm":10,"go":0,"rm":10,"ro":0}'
blue='{"am":1,"ao":0,"bm":1,"bo":0,"gm":1,"go":0,"rm":16711680,"ro":0}'
# Each step waits for the effect of the click that the test makes meanwhile.
printf '%s\n' \
  "until / frame 203 1200" \
  "until mysound playing false 480" \
  "print timerr/delaytime" \
  "until mysound playing true 480" \
  "until txtcon frame 2 480" \
  "until orangecolor visible true 480" \
  "until txtcon colour $orange 480" \
  "until txtcon colour $white 480" \
  "until txtcon colour $blue 480" \
  "until movieClip_5 visible true 480" \
  "until timerr label t3 480" \
  "until timerr label t2 480" \
  "until txtcon frame 53 480" \
  "print lessontitel" \
  "click exitb" >"$work/script.txt"

start_player

await_step "the main screen"
# Pause at once: sentence 1 lasts a few seconds, and on a loaded machine a
# capture taken first could outlast it, so that its own end stops the track.
click 1072 1014                     # pause
await_step "pause stops the sentence"
await_trace '"frame":1,"frames":385,.*"path":"timerr/delaytime","playing":false' ||
  fail "pause left the pause timer running"
settle; shot paused
xdotool mousemove 960 540
settle; shot main
[ "$(pixel paused 1072 1040)" != "$(pixel main 1072 1040)" ] || fail "the pause button shows no over look under the pointer"

click 960 1014                      # play
await_step "play resumes the sentence"
settle; shot main
text_before=$(python3 "$captures" digest "$work/main.ppm" 430 670 1840 900)
click 1296 1014                     # next
await_step "next shows page 2"
settle; shot next
[ "$(python3 "$captures" digest "$work/next.ppm" 430 670 1840 900)" != "$text_before" ] || fail "the sentence shown did not change"

click 1598 1014                     # the colour chooser
await_step "the swatches appear"
settle; shot swatches
plain=$(python3 "$captures" text "$work/swatches.ppm")
orange=$(python3 -c "r,g,b=map(int,'$plain'.split(','));c=lambda v,m:max(0,min(255,round(v*m)));print('%d,%d,%d'%(c(r,.996),c(g,.478),c(b,.082)))")
[ "$(pixel swatches 1692 1014)" = "$orange" ] || fail "no orange swatch on the display: $(pixel swatches 1692 1014)"

click 1692 1014                     # orange
await_step "orange text"
settle; shot orange
want=$(python3 -c "r,g,b=map(int,'$plain'.split(','));c=lambda v,m:max(0,min(255,round(v*m)));print('%d,%d,%d'%(c(r,.996),c(g,.478),c(b,.082)))")
[ "$(python3 "$captures" text "$work/orange.ppm")" = "$want" ] || fail "orange text shows $(python3 "$captures" text "$work/orange.ppm"), not $want"

click 1780 1014                     # white
await_step "white text"
settle; shot white
[ "$(python3 "$captures" text "$work/white.ppm")" = "255,255,255" ] || fail "white text shows $(python3 "$captures" text "$work/white.ppm")"

click 1868 1014                     # the third swatch
await_step "red at full on the text"
settle; shot blue
want=$(python3 -c "r,g,b=map(int,'$plain'.split(','));print('%d,%d,%d'%(255 if r else 0,g,b))")
[ "$(python3 "$captures" text "$work/blue.ppm")" = "$want" ] || fail "third swatch text shows $(python3 "$captures" text "$work/blue.ppm"), not $want"

selector_hidden=$(python3 "$captures" digest "$work/blue.ppm" 476 980 760 1050)
click 422 1012                      # the clock
await_step "the pause selector appears"
settle; shot selector
selector_t2=$(python3 "$captures" digest "$work/selector.ppm" 476 980 760 1050)
[ "$selector_t2" != "$selector_hidden" ] || fail "the pause selector did not appear on the display"

click 726 1012                      # a longer pause
await_step "the selector steps forward"
settle; shot longer
[ "$(python3 "$captures" digest "$work/longer.ppm" 540 980 690 1050)" != \
  "$(python3 "$captures" digest "$work/selector.ppm" 540 980 690 1050)" ] || fail "the selector still shows the same setting"

click 504 1012                      # a shorter pause
await_step "the selector steps back"
settle; shot shorter
[ "$(python3 "$captures" digest "$work/shorter.ppm" 540 980 690 1050)" = \
  "$(python3 "$captures" digest "$work/selector.ppm" 540 980 690 1050)" ] || fail "the selector does not show 3 s again"

title_before=$(python3 "$captures" digest "$work/shorter.ppm" 380 136 1280 246)
click 174 346                       # lesson 3 in the lesson menu
await_step "lesson 3 begins"
settle; shot lesson3
[ "$(python3 "$captures" digest "$work/lesson3.ppm" 380 136 1280 246)" != "$title_before" ] || fail "the title did not change"
await_trace '"frame":3,"frames":10,.*"path":"lessontitel"' || fail "the title clip is not on lesson 3"

await_exit
