# Another program closes the real window: under Xvfb, `xdotool windowclose`
# destroys the player's window on the main screen. The player ends as for a
# normal close, with status 0 and no X error.
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (xvfb, xdotool)" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
xvfb_pid=""
player_pid=""
trap '[ -n "$player_pid" ] && kill $player_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
start_xvfb 1280x720x24 "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The script holds the player on the main screen until the window goes.
printf '%s\n' "until / frame 203 1200" "tick 100000" >"$work/script.txt"
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
  timeout 120 "$player" --trace --script "$work/script.txt" >"$work/run.out" 2>"$work/run.err" &
player_pid=$!

for _ in $(seq 400); do
  grep -q '"until":"/"' "$work/run.out" && break
  if ! kill -0 "$player_pid" 2>/dev/null; then
    if grep -q "not built in" "$work/run.err"; then
      echo "skipped: this lessonplayer has no windowed player"
      exit 0
    fi
    fail "the player ended before the main screen"; sed 's/^/  ! /' "$work/run.err" >&2; finish
  fi
  sleep 0.05
done
wid=$(xdotool search --name '^lessonplayer$' 2>/dev/null | head -1 || true)
[ -n "$wid" ] || { fail "no window named lessonplayer"; finish; }
xdotool windowclose "$wid"

status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || { fail "the run ended with status $status"; sed 's/^/  ! /' "$work/run.err" >&2; }
if grep -q "X Error" "$work/run.err"; then fail "an X error: $(grep -A1 'X Error' "$work/run.err" | tr '\n' ' ')"; fi
finish
