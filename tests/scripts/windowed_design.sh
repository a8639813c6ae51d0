# The main screen as a learner sees it in real windows under Xvfb, at
# 1920x1080, 1024x768 and 3840x2160: the intro, the main screen in each text
# colour and with the text hidden, hover on a top-bar button, on a lesson
# button and on the replay control, the current lesson marked. Checked here:
# every shot is the size of its screen; on a 4:3 screen the letterbox above
# the stage is the top bar's colour, so that the bar runs to the screen's
# edge; a clip control (Words), a lesson button and the replay control light
# up under the real pointer.
# With LP_SHOTS=DIR the captures are written there as PNG (the docs'
# screenshots: LP_SHOTS=docs/screenshots ctest -R windowed_design).
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
captures="$tests/scripts/capture_checks.py"
source "$(dirname "$0")/xvfb.sh"
xvfb_pid=""
player_pid=""
trap '[ -n "$player_pid" ] && kill $player_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
bar="45,62,99"  # the top bar

# shot NAME [CROP]: captures the display (cropped to WxH+X+Y) as NAME.
shot() {
  import -window root -depth 8 "PPM:$work/$1.ppm"
  if [ -n "${2:-}" ]; then convert "PPM:$work/$1.ppm" -crop "$2" +repage "PPM:$work/$1.ppm"; fi
  if [ -n "${LP_SHOTS:-}" ]; then convert "PPM:$work/$1.ppm" "$LP_SHOTS/$1.png"; fi
}
pixel() { python3 "$captures" pixel "$work/$1.ppm" "$2" "$3"; }
size() { python3 -c "import sys; d=open(sys.argv[1],'rb').read().split(maxsplit=3); print(d[1].decode()+'x'+d[2].decode())" "$work/$1.ppm"; }

# start SCREEN SCRIPT-LINES...: a display of that size and the player on it.
start() {
  local screen=$1
  shift
  start_xvfb "${screen}x24" "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
  printf '%s\n' "$@" >"$work/script.txt"
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
    timeout 300 "$player" --trace --script "$work/script.txt" >"$work/run.out" 2>"$work/run.err" &
  player_pid=$!
}
stop() {
  status=0
  wait "$player_pid" || status=$?
  player_pid=""
  [ "$status" = 0 ] || { fail "the run ended with status $status"; sed 's/^/  ! /' "$work/run.err" >&2; }
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
# await TEXT: waits for a line of the trace with TEXT (the script's `print`
# marks each moment; an idle `tick` after it holds the screen for the shot).
await() {
  for _ in $(seq 600); do
    grep -qF -- "$1" "$work/run.out" && return 0
    if ! kill -0 "$player_pid" 2>/dev/null; then
      if grep -q "not built in" "$work/run.err"; then echo "skipped: this lessonplayer has no windowed player"; exit 0; fi
      fail "the player ended before $1"; sed 's/^/  ! /' "$work/run.err" >&2; finish
    fi
    sleep 0.05
  done
  fail "timed out waiting for $1"
  finish
}
settle() { sleep 0.4; }

# 1920x1080: the intro, then the main screen, paused on page 1 (two lines).
hold="tick 36"
start 1920x1080 \
  "until / frame 30 1000" "print l1" "$hold" \
  "until / frame 110 1000" "print volum" "$hold" \
  "until / frame 180 1000" "print volumc" "$hold" \
  "until / frame 203 1000" "click puseb" "print playb" "$hold" \
  "click color" "click orangecolor" "print orangecolor" "$hold" \
  "click witecolor" "print witecolor" "$hold" \
  "click bluecolor" "print bluecolor" "$hold" \
  "click color" "click s1a" "print s1a" "$hold" \
  "click s1a" "click lessonmenu/lesson3" "click puseb" "print lessonmenu/lesson3" "tick 48" \
  "print stopb" "tick 72" \
  "print nextb" "tick 72" \
  "print replayb" "tick 72" \
  "click exitb"
await '"path":"l1"'; shot intro-logo
await '"path":"volum"'; shot intro-title
await '"path":"volumc"'; shot intro-lesson
await '"path":"playb"'; settle; shot main
await '"path":"orangecolor"'; settle; shot main-orange
await '"path":"witecolor"'; settle; shot main-white
await '"path":"bluecolor"'; settle; shot main-third
await '"path":"s1a"'; settle; shot text-off
await '"path":"lessonmenu/lesson3"'; xdotool mousemove 1100 600; settle; shot lesson-menu
[ "$(size lesson-menu)" = "1920x1080" ] || fail "the capture is $(size lesson-menu)"
await '"path":"stopb"'
xdotool mousemove 916 40; settle; shot hover-top-bar
[ "$(pixel hover-top-bar 882 30)" != "$(pixel lesson-menu 882 30)" ] || fail "Words shows no hover look"
await '"path":"nextb"'
xdotool mousemove 186 426; sleep 0.8; shot hover-lesson
[ "$(pixel hover-lesson 30 420)" != "$(pixel lesson-menu 30 420)" ] || fail "lesson 4 shows no hover look"
await '"path":"replayb"'
xdotool mousemove 1396 1014; settle; shot hover-replay 1920x132+0+948
[ "$(pixel hover-replay 1362 66)" != "$(pixel lesson-menu 1362 1014)" ] || fail "the replay control shows no hover look"
stop

# 1024x768 (4:3): the stage letterboxed, the bars running to the edges.
start 1024x768 "until / frame 203 1000" "click puseb" "print playb" "tick 48" "click exitb"
await '"path":"playb"'; settle; shot main-1024x768
[ "$(size main-1024x768)" = "1024x768" ] || fail "the capture is $(size main-1024x768)"
[ "$(pixel main-1024x768 4 4)" = "$bar" ] || fail "the letterbox above the stage is $(pixel main-1024x768 4 4), not the bar's $bar"
[ "$(pixel main-1024x768 4 763)" = "$bar" ] || fail "the letterbox below the stage is $(pixel main-1024x768 4 763)"
stop

# 3840x2160: sharp at four times the pixels; the shot is cropped to the
# portrait and the start of the sentence.
start 3840x2160 "until / frame 203 1000" "click puseb" "print playb" "tick 48" "click exitb"
await '"path":"playb"'; settle; shot main-3840x2160-crop 1600x1000+700+480
[ "$(size main-3840x2160-crop)" = "1600x1000" ] || fail "the crop is $(size main-3840x2160-crop)"
stop
finish
