# The learner opens the vocabulary panel in the real window: under Xvfb,
# xdotool clicks (real SDL mouse events) on Words, on the page's turn
# control and on the close control. Each click is checked in the trace (the
# script's `until` sees its effect) and in a capture of the display.
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
captures="$tests/scripts/capture_checks.py"
set -o errtrace
trap 'fail "a command failed near line $LINENO"' ERR

source "$(dirname "$0")/xvfb.sh"
xvfb_pid=""
player_pid=""
trap '[ -n "$player_pid" ] && kill $player_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
start_xvfb 1920x1080x24 "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Each step waits for the effect of the click that the test makes meanwhile.
printf '%s\n' \
  "until / frame 203 1200" \
  "until voc frame 15 480" \
  "print mysound" \
  "until voc/page1 frame 8 480" \
  "until voc frame 1 480" \
  "click exitb" >"$work/script.txt"

: >"$work/in.raw"
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIOFILEIN="$work/in.raw" \
  timeout 180 "$player" --trace --script "$work/script.txt" >"$work/run.out" 2>"$work/run.err" &
player_pid=$!

# Waits until the trace shows the n-th `until` done, and that it was met.
step=0
await_step() {
  step=$((step + 1))
  for _ in $(seq 400); do
    if [ "$(grep -c '"until":' "$work/run.out")" -ge "$step" ]; then
      local line
      line=$(grep '"until":' "$work/run.out" | sed -n "${step}p")
      case "$line" in *'"ok":true'*) return 0 ;; esac
      fail "step $step ($1): $line"
      return 1
    fi
    if ! kill -0 "$player_pid" 2>/dev/null; then
      if grep -q "not built in" "$work/run.err"; then
        echo "skipped: this lessonplayer has no windowed player"
        exit 0
      fi
      fail "the player ended before step $step ($1)"; sed 's/^/  ! /' "$work/run.err" >&2; finish
    fi
    sleep 0.05
  done
  fail "timed out at step $step ($1)"
  finish
}
# Waits for a line of the trace that a script command prints after an `until`
# is met: the command runs a moment after the `until` line is written.
await_trace() {
  for _ in $(seq 100); do
    grep -q "$1" "$work/run.out" && return 0
    sleep 0.05
  done
  return 1
}
shot() {
  import -window root -depth 8 "PPM:$work/$1.ppm"
  python3 "$captures" pixel "$work/$1.ppm" 0 0 >/dev/null || fail "cannot read the capture $1"
}
pixel() { python3 "$captures" pixel "$work/$1.ppm" "$2" "$3"; }
# The display draws its next frame within a refresh; give it a moment.
settle() { sleep 0.3; }
click() { xdotool mousemove "$1" "$2" click 1; }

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

status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || fail "the run ended with status $status"
grep -qx '{"code":0,"event":"exit"}' "$work/run.out" || fail "no exit event"
finish
