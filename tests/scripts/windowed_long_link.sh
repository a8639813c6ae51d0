# A web address too long to hand to the browser, in the real window: the
# bundled course with a socialUrl of 5,000 bytes (within the pack's text
# limit, past the address bound). A click on facebook opens nothing and says
# so in one line that quotes the address's start.
source "$(dirname "$0")/lib.sh" "$@"
source "$(dirname "$0")/window_steps.sh"

pack=$work/pack
cp -al "$course" "$pack" 2>/dev/null || cp -a "$course" "$pack"
rm "$pack/pack.json"  # a file of its own, not a link to the build's
python3 - "$course/pack.json" "$pack/pack.json" <<'EOF'
import json, sys
manifest = json.load(open(sys.argv[1]))
manifest["settings"]["socialUrl"] = "https://example.org/" + "a" * 4980
json.dump(manifest, open(sys.argv[2], "w"))
EOF

printf '%s\n' "click facebook" "click exitb" >"$work/script.txt"
start_player --windowed --course "$pack"
status=0
wait "$player_pid" || status=$?
player_pid=""
[ "$status" = 0 ] || { fail "the run ended with status $status"; sed 's/^/  ! /' "$work/run.err" >&2; }
grep -q '"event":"openUrl"' "$work/run.out" || fail "the click on facebook asked for no page"
want="lessonplayer: warning: not opening https://example.org/$(printf 'a%.0s' $(seq 60))...: an address of 5000 bytes; one holds at most 4096"
grep -qxF "$want" "$work/run.err" || { fail "no line refusing the address"; sed 's/^/  ! /' "$work/run.err" >&2; }
expect_warnings run '^not opening https://example.org/a+\.\.\.: an address of 5000 bytes'
finish
