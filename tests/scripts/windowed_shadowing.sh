# The shadowing strip in real windows under Xvfb, at 1920x1080 and
# 3840x2160: a take of sentence 1 slowed to 0.8 and sung 4 semitones higher
# comes in through the sound card's capture (SDL's disk driver reads it), and
# while the speaker's sentence plays again the strip shows the two melodies.
# Checked here: each shot is its screen's size and the strip's cream panel
# stands where the card was. With LP_SHOTS=DIR the shots are written there as
# PNG (the docs' screenshots: LP_SHOTS=docs/screenshots ctest -R windowed_shadowing).
source "$(dirname "$0")/lib.sh" "$@"
for tool in Xvfb xdotool import convert python3 sox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick, sox)" >&2; exit 1; }
done
captures="$tests/scripts/capture_checks.py"
source "$(dirname "$0")/xvfb.sh"
xvfb_pid=""
player_pid=""
trap '[ -n "$player_pid" ] && kill $player_pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; true; rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$tests/../tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The capture device's input: the take, then silence past every capture, as
# 32-bit floats at 44.1 kHz.
sox "$course/sounds/mysound.flac" -c 1 "$work/take.wav" trim 0.0417 6.125 tempo -s 0.8 pitch 400 pad 0 30
sox "$work/take.wav" -t f32 -r 44100 -c 1 "$work/in.raw"

shot() {
  import -window root -depth 8 "PPM:$work/$1.ppm"
  if [ -n "${LP_SHOTS:-}" ]; then convert "PPM:$work/$1.ppm" "$LP_SHOTS/$1.png"; fi
}
size() { python3 -c "import sys; d=open(sys.argv[1],'rb').read().split(maxsplit=3); print(d[1].decode()+'x'+d[2].decode())" "$work/$1.ppm"; }
# wait_for TEXT: until the trace has a line with TEXT, at most two minutes.
# On failure it says how the player ended and what it printed last.
wait_for() {
  local deadline=$((SECONDS + 120))
  until grep -qF -- "$1" "$work/run.out"; do
    kill -0 "$player_pid" 2>/dev/null || break
    ((SECONDS < deadline)) || break
    sleep 0.05
  done
  grep -qF -- "$1" "$work/run.out" && return 0
  grep -q "not built in" "$work/run.err" && { echo "skipped: this lessonplayer has no windowed player"; exit 0; }
  local status=running
  local code=0
  kill -0 "$player_pid" 2>/dev/null || { wait "$player_pid" || code=$?; status="ended with status $code"; }
  fail "no line with $1 on $screen (the player $status after ${SECONDS} s; its last line: $(tail -c 300 "$work/run.out" | tail -1))"
  sed 's/^/  ! /' "$work/run.err" >&2
  finish
}

for screen in 1920x1080 3840x2160; do
  start_xvfb "${screen}x24" "$work/xvfb.txt" || { fail "Xvfb did not start: $(tail -1 "$work/xvfb.txt")"; finish; }
  # The longest pause holds the whole take; the shot is taken while the
  # speaker's sentence plays again after it.
  printf '%s\n' "until / frame 203 1200" "click clock" "click movieClip_5" "click movieClip_5" "key s" \
    "until timerr/delaytime playing true 2000" "until mysound playing true 2400" "tick 20" "print shadow/t20" \
    "tick 48" "until mysound playing false 2400" "click exitb" >"$work/script.txt"
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIOFILEIN="$work/in.raw" \
    timeout 300 "$player" --trace --script "$work/script.txt" >"$work/run.out" 2>"$work/run.err" &
  player_pid=$!
  wait_for '"path":"shadow/t20"'
  sleep 0.4
  name=shadowing-$([ "$screen" = 1920x1080 ] && echo 1080p || echo 4k)
  shot "$name"
  [ "$(size "$name")" = "$screen" ] || fail "$name: the shot is $(size "$name"), not $screen"
  # The strip's cream panel over the card (stage 1400,480 scaled to the screen).
  scale=$([ "$screen" = 1920x1080 ] && echo 1 || echo 2)
  [ "$(python3 "$captures" pixel "$work/$name.ppm" $((1400 * scale)) $((480 * scale)))" = "246,241,231" ] ||
    fail "$name: no strip where the card was"
  grep -q '"path":"shadow/t20".*"frame":1,' "$work/run.out" && fail "$name: the take shows no dot in column 20"
  wait "$player_pid" || fail "$name: the run ended with status $?"
  player_pid=""
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
finish
