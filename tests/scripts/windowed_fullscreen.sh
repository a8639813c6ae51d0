# F11 in a window under Xvfb, where no window manager grants full screen:
# the player covers the screen itself, draws the whole picture to the new
# size, and goes back to its window's place and size. T, pressed on the
# real keyboard, hides and shows the text on the way.
window_screen=1280x720x24
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

printf '%s\n' \
  "until / frame 203 1200" \
  "until txtcon visible false 480" \
  "until txtcon visible true 480" \
  "click exitb" >"$work/script.txt"

start_player --windowed
await_step "the main screen"
wid=$(xdotool search --sync --onlyvisible --class lessonplayer | head -1)
# x, y, width and height of the player's window.
place() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/{printf "%s ", $2}'; }
await_place() {
  for _ in $(seq 100); do
    [ "$(place)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the window stands at $(place), not $1"
}
window=$(place)
[ "$window" != "0 0 1280 720 " ] || fail "the --windowed player covers the screen from the start"
xdotool mousemove 640 360

xdotool key F11
await_place "0 0 1280 720 "
settle; shot full
for corner in "2 2" "1277 2" "2 717" "1277 717"; do
  [ "$(pixel full $corner)" != "0,0,0" ] || fail "full screen leaves the screen black at $corner"
done

xdotool key t
await_step "T hides the text"

xdotool key F11
await_place "$window"
settle; shot back
read -r x y w h <<<"$window"
[ "$(pixel back $((x + w - 3)) $((y + h - 3)))" != "0,0,0" ] || fail "the window's corner is black after full screen"
[ "$(pixel back $((x + w - 3)) $((y + h - 3)))" = "$(pixel full 1277 717)" ] ||
  fail "the picture does not fill the window again: $(pixel back $((x + w - 3)) $((y + h - 3)))"

xdotool key t
await_step "T shows the text"
await_exit
