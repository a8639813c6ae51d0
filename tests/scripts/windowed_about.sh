# The about panel in the real window: under Xvfb, xdotool clicks (real SDL
# mouse events) the about button, hovers over the panel's close control and
# clicks it. Each click is checked in the trace (the script's `until` sees
# its effect) and in a capture of the display. With LP_SHOTS=DIR the capture
# of the open panel is kept as DIR/about.png.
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

printf '%s\n' \
  "until / frame 203 1200" \
  "until aboutt frame 17 480" \
  "print aboutt/exitt3" \
  "until aboutt frame 1 480" \
  "print aboutt" \
  "until aboutt frame 17 480" \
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
shot() {
  import -window root -depth 8 "PPM:$work/$1.ppm"
  python3 "$captures" pixel "$work/$1.ppm" 0 0 >/dev/null || fail "cannot read the capture $1"
}
pixel() { python3 "$captures" pixel "$work/$1.ppm" "$2" "$3"; }
settle() { sleep 0.3; }
click() { xdotool mousemove "$1" "$2" click 1; }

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
xdotool mousemove 1708 170
sleep 0.6; shot hover
[ "$(pixel hover 1686 170)" != "$(pixel open 1686 170)" ] || fail "the close control shows no hover look"

click 1708 170                      # exitt3
await_step "the panel closes"
grep -q '"frame":1,"frames":28,.*"path":"aboutt","playing":false' "$work/run.out" || fail "the panel does not rest on frame 1"
xdotool mousemove 960 600
settle; shot closed
[ "$(pixel closed 960 930)" = "$(pixel main 960 930)" ] || fail "the panel is still on the display after closing"

click 1396 50                       # about again: the player holds the window till then
await_step "the panel opens again"

status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || fail "the run ended with status $status"
grep -qx '{"code":0,"event":"exit"}' "$work/run.out" || fail "no exit event"
finish
