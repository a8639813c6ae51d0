# The steps of a test that drives the player in a real window under Xvfb
# (sourced after lib.sh): a display of the test's own (1920x1080, or the
# size in $window_screen set before sourcing, e.g. 1280x720x24), the player
# started on a script, and the checks between the clicks: each step waits for
# the n-th `until` of the script, captures are read as PPM.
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
start_xvfb "${window_screen:-1920x1080x24}" "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Starts the player in the window on $work/script.txt (and the arguments
# given), with the trace in $work/run.out and its standard error in
# $work/run.err.
start_player() {
  : >"$work/in.raw"
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIOFILEIN="$work/in.raw" \
    timeout 180 "$player" --trace --script "$work/script.txt" "$@" >"$work/run.out" 2>"$work/run.err" &
  player_pid=$!
}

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
# The script's last command ends the player: it must end with status 0 and
# its exit event, and then the test is done.
await_exit() {
  local status=0
  wait "$player_pid" || status=$?
  player_pid=""
  [ "$status" = 0 ] || fail "the run ended with status $status"
  grep -qx '{"code":0,"event":"exit"}' "$work/run.out" || fail "no exit event"
  finish
}
