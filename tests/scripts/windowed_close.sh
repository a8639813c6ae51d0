# Another program closes the real window: under Xvfb, `xdotool windowclose`
# destroys the player's window on the main screen. The player ends as for a
# normal close, with status 0 and no X error.
source "$(dirname "$0")/lib.sh" "$@"
window_screen=1280x720x24
source "$(dirname "$0")/window_steps.sh"

# The script holds the player on the main screen until the window goes.
printf '%s\n' "until / frame 203 1200" "tick 100000" >"$work/script.txt"
start_player
await_step "the main screen"
wid=$(xdotool search --name '^lessonplayer$' 2>/dev/null | head -1 || true)
[ -n "$wid" ] || { fail "no window named lessonplayer"; finish; }
xdotool windowclose "$wid"

status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || { fail "the run ended with status $status"; sed 's/^/  ! /' "$work/run.err" >&2; }
if grep -q "X Error" "$work/run.err"; then fail "an X error: $(grep -A1 'X Error' "$work/run.err" | tr '\n' ' ')"; fi
finish
