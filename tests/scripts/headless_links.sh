# The outside links in the whole player on the bundled course: facebook
# opens the pack's socialUrl from root frame 1, website opens websiteUrl
# from the main screen on, both in a new window; before the main screen a
# click on website opens nothing.
source "$(dirname "$0")/lib.sh" "$@"

read -r social website < <(python3 -c "
import json, sys
s = json.load(open(sys.argv[1]))['settings']
print(s['socialUrl'], s['websiteUrl'])" "$course/pack.json")
event() { printf '{"event":"openUrl","target":"_blank","url":"%s"}' "$1"; }

run_headless links "$course" <<'SCRIPT'
click website
click facebook
until / frame 203 1200
click website
SCRIPT
expect_status links 0
[ "$(grep -c '"event":"openUrl"' "$work/links.out")" = 2 ] || fail "links: expected two pages opened"
[ "$(grep '"event":"openUrl"' "$work/links.out" | head -1)" = "$(event "$social")" ] ||
  fail "links: the first page opened is not the social page: $(grep openUrl "$work/links.out" | head -1)"
[ "$(grep '"event":"openUrl"' "$work/links.out" | tail -1)" = "$(event "$website")" ] ||
  fail "links: the website does not open on the main screen"
finish
