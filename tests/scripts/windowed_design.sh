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
  # Sound goes nowhere and the capture's file is not there: no microphone.
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIOFILEIN="$work/no-microphone.raw" \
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

# 1920x1080, one run: the intro (and Space there, before the sentence pages
# come, which must not start the lesson), the main screen paused on page 1
# (two lines) in each text colour with each swatch's letter edges cropped
# and enlarged 4x, the text hidden, the bar's states, a lesson chosen, hover
# on a top-bar button, a lesson button and the replay control; the grammar
# board (hover on a tab, topic 1 opened and then a click on topic 3, topic 3
# opened on a fresh board); the about panel and the recorder over the bar.
hold="tick 36"
rest="until grammar/grammer/movieClip_6 frame 141 400"  # every tab at rest
bar_crop=1920x132+0+948
edge_crop=160x52+958+740
start 1920x1080 \
  "until / frame 30 1000" "print l1" "$hold" \
  "until / frame 80 1000" "key space" "tick" "print mysound" \
  "until / frame 110 1000" "print volum" "$hold" \
  "until / frame 180 1000" "print volumc" "$hold" \
  "until / frame 203 1000" "tick 12" "print playb" "$hold" \
  "click puseb" "print puseb" "$hold" \
  "click color" "click orangecolor" "print orangecolor" "$hold" \
  "click witecolor" "print witecolor" "$hold" \
  "click bluecolor" "print bluecolor" "$hold" \
  "click color" "click s1a" "print s1a" "$hold" \
  "click s1a" "click speedb" "print speedb" "$hold" \
  "click speedb" "print clock" "$hold" \
  "click speedb" "drag volumeslider/sc 0" "print volumeslider" "$hold" \
  "drag volumeslider/sc 1" "click lessonmenu/lesson3" "click puseb" "print lessonmenu/lesson3" "tick 48" \
  "print stopb" "tick 72" \
  "print nextb" "tick 72" \
  "print replayb" "tick 72" \
  "click a1" "$rest" "print a1" "tick 72" \
  "click grammar/grammer/movieClip_1" "tick 30" "print grammar/grammer/movieClip_1" "$hold" \
  "click grammar/grammer/movieClip_3" "tick 30" "print grammar/grammer/movieClip_2" "$hold" \
  "click grammar/grammer/grammarexit/exitg" "tick 24" "click a1" "$rest" \
  "click grammar/grammer/movieClip_3" "tick 30" "print grammar/grammer/movieClip_3" "$hold" \
  "click grammar/grammer/grammarexit/exitg" "tick 24" "click about" "tick 24" "print about" "$hold" \
  "click aboutt/exitt3" "tick 24" "click record" "tick 24" "print record" "$hold" \
  "click Recordd/rec_btn" "tick 12" "print Recordd/rec_mesg" "$hold" \
  "click exitb"
await '"path":"l1"'; shot intro-logo
await '"path":"mysound"'
grep -F '"path":"mysound"' "$work/run.out" | grep -qF '"playing":false' || fail "Space in the intro started the lesson"
await '"path":"volum"'; shot intro-title
await '"path":"volumc"'; shot intro-lesson
await '"path":"playb"'; settle; shot bar-playing "$bar_crop"
await '"path":"puseb"'; settle; shot main
[ "$(size main)" = "1920x1080" ] || fail "the capture is $(size main)"
[ -z "${LP_SHOTS:-}" ] || convert "PPM:$work/main.ppm" -crop "$bar_crop" +repage "$LP_SHOTS/bar-paused.png"
[ "$(pixel bar-playing 960 122)" != "$(pixel main 960 1070)" ] || fail "playing and paused look the same"
for pair in orangecolor:main-orange witecolor:main-white bluecolor:main-third; do
  swatch=${pair%%:*} name=${pair#*:}
  await "\"path\":\"$swatch\""; settle; shot "$name"
  [ -z "${LP_SHOTS:-}" ] || convert "PPM:$work/$name.ppm" -crop "$edge_crop" +repage -filter point -resize 400% \
    "$LP_SHOTS/edges-$swatch.png"
done
await '"path":"s1a"'; settle; shot text-off
[ -z "${LP_SHOTS:-}" ] || convert "PPM:$work/text-off.ppm" -crop "$bar_crop" +repage "$LP_SHOTS/bar-text-off.png"
await '"path":"speedb"'; settle; shot speed-85 "$bar_crop"
await '"path":"clock"'; settle; shot speed-70 "$bar_crop"
await '"path":"volumeslider"'; settle; shot volume-0 "$bar_crop"
await '"path":"lessonmenu/lesson3"'; xdotool mousemove 1100 600; settle; shot lesson-menu
await '"path":"stopb"'
xdotool mousemove 916 40; settle; shot hover-top-bar
[ "$(pixel hover-top-bar 882 30)" != "$(pixel lesson-menu 882 30)" ] || fail "Words shows no hover look"
await '"path":"nextb"'
xdotool mousemove 186 426; sleep 0.8; shot hover-lesson
[ "$(pixel hover-lesson 30 420)" != "$(pixel lesson-menu 30 420)" ] || fail "lesson 4 shows no hover look"
await '"path":"replayb"'
xdotool mousemove 1396 1014; settle; shot hover-replay "$bar_crop"
[ "$(pixel hover-replay 1362 66)" != "$(pixel lesson-menu 1362 1014)" ] || fail "the replay control shows no hover look"
await '"path":"a1"'
# The pointer on topic 2's tab lights it; off the board, nothing glows on.
xdotool mousemove 300 360; settle; shot grammar-hover 600x150+20+285
xdotool mousemove 1900 1060; settle; shot grammar-board
[ "$(pixel grammar-hover 280 125)" != "$(pixel grammar-board 300 410)" ] || fail "topic 2's tab shows no hover look"
gold="255,201,74"
await '"path":"grammar/grammer/movieClip_1"'; settle; shot grammar-topic1
[ "$(pixel grammar-topic1 44 213)" = "$gold" ] || fail "topic 1 opened: its tab is not marked"
await '"path":"grammar/grammer/movieClip_2"'; settle; shot grammar-topic1-then-3
[ "$(pixel grammar-topic1-then-3 44 213)" = "$gold" ] || fail "topic 1's slides show, but its tab lost its mark"
[ "$(pixel grammar-topic1-then-3 44 505)" != "$gold" ] || fail "topic 3 is marked, but topic 1's slides show"
await '"path":"grammar/grammer/movieClip_3"'; settle; shot grammar-topic3
[ "$(pixel grammar-topic3 44 505)" = "$gold" ] || fail "topic 3 opened: its tab is not marked"
[ "$(pixel grammar-topic3 44 213)" != "$gold" ] || fail "topic 3 opened: topic 1 is marked"
await '"path":"about"'; settle; shot about
await '"path":"record"'; settle; shot recorder
await '"path":"Recordd/rec_mesg"'; settle; shot recorder-no-microphone
grep -F '"path":"Recordd/rec_mesg"' "$work/run.out" | grep -qF '"frame":25' || fail "the recorder does not say it found no microphone"
stop

# 1024x768 (4:3): the stage letterboxed, the bars running to the edges; the
# grammar board there too, on the same ground as the bands.
start 1024x768 "until / frame 203 1000" "click puseb" "print playb" "tick 48" \
  "click a1" "until grammar/grammer/movieClip_6 frame 141 400" "print a1" "tick 48" "click exitb"
await '"path":"playb"'; settle; shot main-1024x768
[ "$(size main-1024x768)" = "1024x768" ] || fail "the capture is $(size main-1024x768)"
[ "$(pixel main-1024x768 4 4)" = "$bar" ] || fail "the letterbox above the stage is $(pixel main-1024x768 4 4), not the bar's $bar"
[ "$(pixel main-1024x768 4 763)" = "$bar" ] || fail "the letterbox below the stage is $(pixel main-1024x768 4 763)"
await '"path":"a1"'; settle; shot grammar-1024x768
[ "$(pixel grammar-1024x768 5 4)" = "$(pixel grammar-1024x768 5 650)" ] || fail "the grammar board and the letterbox differ"
stop

# 3840x2160: sharp at four times the pixels; the shot is cropped to the
# portrait and the start of the sentence.
start 3840x2160 "until / frame 203 1000" "click puseb" "print playb" "tick 48" "click exitb"
await '"path":"playb"'; settle; shot main-3840x2160-crop 1600x1000+700+480
[ "$(size main-3840x2160-crop)" = "1600x1000" ] || fail "the crop is $(size main-3840x2160-crop)"
stop
finish
