#!/usr/bin/env bash
# The real window under Xvfb: the player runs windowed on the mini fixture
# (with the controls the shell wires added: the colour toggle "color", its
# three swatches and the exit button "exitb"); xdotool clicks arrive as real
# SDL mouse events. A click on "color" shows the swatches, which the trace
# (--script's until) and a screenshot of the display must both show (xdotool moves
# the real pointer, through XTEST, so SDL sees real mouse events); a click
# on "exitb" ends the run with status 0 and the exit event. A fake xdg-open
# first on PATH records every address the player opens: exactly the http(s)
# openUrl events of the trace.
# Arguments: the lessonplayer executable, the tests folder, the build folder.
set -euo pipefail
player=$1
tests=$2

for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
player_pid=""
# Ends a process this script started: politely, then for sure.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
}
cleanup() {
  [ -n "$player_pid" ] && stop "$player_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- trace" >&2; cat "$work/trace.txt" >&2 || true
  echo "--- stderr" >&2; grep -v '^ALSA lib' "$work/stderr.txt" >&2 || true
  exit 1
}

# The pack: the fixture and the shell's controls, at spots nothing else covers.
cp -r "$tests/fixtures/mini" "$work/pack"
python3 - "$work/pack/pack.json" <<'EOF'
import json, sys
path = sys.argv[1]
pack = json.load(open(path))
items = pack["symbols"]["main"]["items"]
items += [
    {"child": "color", "symbol": "okButton", "x": 230, "y": 140},
    {"child": "exitb", "symbol": "okButton", "x": 230, "y": 100},
    {"child": "orangecolor", "symbol": "swatchOrange", "x": 20, "y": 60},
    {"child": "witecolor", "symbol": "swatchWhite", "x": 60, "y": 60},
    {"child": "bluecolor", "symbol": "swatchBlue", "x": 100, "y": 60},
]
for name, fill in [("swatchOrange", "#FF8000"), ("swatchWhite", "#F0F0F0"), ("swatchBlue", "#2040C0")]:
    pack["symbols"][name] = {"items": [{"rect": {"width": 30, "height": 30, "fill": fill}}]}
json.dump(pack, open(path, "w"), indent=1)
EOF

# The fake browser.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
EOF
chmod +x "$work/bin/xdg-open"
touch "$work/opened.txt"

cat >"$work/script.txt" <<EOF
until ok exists true 240
until orangecolor visible true 2400
screenshot $work/own.png
tick 2400
EOF

source "$tests/scripts/xvfb.sh"
start_xvfb 800x600x24 "$work/xvfb.txt" || fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"

# Mesa's software GL, which SDL would pick on Xvfb, leaks at unload where a
# sanitizer build checks for leaks; SDL's software renderer draws the same
# frames without it. What D-Bus and ALSA keep at exit is theirs.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# With no display to reach, the player says so and ends, rather than run
# with nothing on any screen.
status=0
env -u WAYLAND_DISPLAY DISPLAY=:9999 "$player" --windowed --course "$work/pack" >"$work/none.out" 2>"$work/none.err" || status=$?
if ! grep -q "not built in" "$work/none.err"; then
  [ "$status" != 0 ] || fail "with no display the player ran on"
  grep -q "^lessonplayer: cannot open a window: no display" "$work/none.err" || fail "with no display: $(cat "$work/none.err")"
fi

PATH="$work/bin:$PATH" "$player" --windowed --trace --script "$work/script.txt" --course "$work/pack" \
  >"$work/trace.txt" 2>"$work/stderr.txt" &
player_pid=$!

# The player ended early: a build without the window is skipped.
ended() {
  if grep -q "not built in" "$work/stderr.txt"; then
    echo "skipped: this lessonplayer has no windowed player"
    exit 0
  fi
  fail "the player ended before: $1"
}

# Waits until the trace holds a line matching $1.
await() {
  for _ in $(seq 600); do
    grep -q "$1" "$work/trace.txt" && return 0
    grep -q '"ok":false' "$work/trace.txt" && fail "a wait of the script ran out, before: $1"
    kill -0 "$player_pid" 2>/dev/null || { grep -q "$1" "$work/trace.txt" && return 0; ended "$1"; }
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}

# Waits until a screenshot of the whole display shows colour $3 at window
# position $1, $2 (the window draws when its next frame is due).
await_display() {
  local seen=""
  for _ in $(seq 100); do
    import -window root "$work/display.png"
    seen=$(convert "$work/display.png" -format "%[pixel:p{$((win_x + $1)),$((win_y + $2))}]" info:)
    [ "$seen" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: the display shows $seen at $1,$2, not $3"
}

wid=""
for _ in $(seq 300); do
  wid=$(xdotool search --name '^lessonplayer$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  kill -0 "$player_pid" 2>/dev/null || ended "its window opened"
  sleep 0.1
done
[ -n "$wid" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$wid" | sed 's/^/win_/' | tr 'A-Z' 'a-z')"
[ "$win_width" = 320 ] && [ "$win_height" = 240 ] || fail "window is ${win_width}x${win_height}, not the stage's 320x240"

await '"ok":true,"ticks":[0-9]*,"until":"ok"'
await_display 35 75 "srgb(255,255,255)" "before the click, the swatch's spot is the white floor"

xdotool mousemove $((win_x + 270)) $((win_y + 156)) click 1
await '"ok":true,"ticks":[0-9]*,"until":"orangecolor"'
await_display 35 75 "srgb(255,128,0)" "after the click, the orange swatch"
own=$(convert "$work/own.png" -format '%[pixel:p{35,75}]' info:)
[ "$own" = "srgb(255,128,0)" ] || fail "the player's own screenshot shows $own, not the orange swatch"

xdotool mousemove $((win_x + 270)) $((win_y + 116)) click 1
status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || fail "the exit button ended the run with status $status"
grep -qx '{"code":0,"event":"exit"}' "$work/trace.txt" || fail "no exit event in the trace"

# Every http(s) address the trace shows opened reached the browser, in
# order, and nothing else did.
python3 - "$work/trace.txt" "$work/opened.txt" <<'EOF' || fail "opened addresses differ from the trace"
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
want = [e["url"] for e in events if e.get("event") == "openUrl" and e["url"].lower().startswith(("http://", "https://"))]
got = [l.rstrip("\n") for l in open(sys.argv[2])]
sys.exit(0 if got == want else 1)
EOF

# The fixture lacks the sections' other clips, whose commands warn; any other
# content warning is a fault. Each is printed once.
warnings=$(sed -n 's/^lessonplayer: warning: //p' "$work/stderr.txt")
unexpected=$(grep -Ev '^no clip at [A-Za-z0-9_]+$' <<<"$warnings" || true)
[ -z "$unexpected" ] || fail "content warnings: $unexpected"
[ -z "$(sort <<<"$warnings" | uniq -d)" ] || fail "a content warning printed more than once"
echo "ok"
