# The headless player's script language on the small fixture pack.
source "$(dirname "$0")/lib.sh" "$@"

run_headless basics "$fixture" <<'SCRIPT'
# the root scene is on frame 1 before the first command
print /
tick 4
print ball
tick
print ball
until / frame 10
until / label "middle"
until / frame 10 5   # reads it already: no ticks
print ok
timeline /
type name "Hello, #1"
print name
drag volume 0.25
print volume
setvalue volume 2
print volume
sound
until / playing false
print ball
until / colour {"rm":1,"gm":1,"bm":1,"am":1,"ro":0,"go":0,"bo":0,"ao":0}
SCRIPT
expect_warnings basics "$fixture_warnings"
expect_status basics 0
expect_line basics '"exists":true,"frame":1,"frames":20,'
expect_line basics '{"exists":false,"path":"ball"}'
expect_line basics '"exists":true,"frame":1,"frames":4,'
expect_line basics '{"ok":true,"ticks":4,"until":"/"}'
expect_line basics '{"ok":true,"ticks":0,"until":"/"}'
expect_line basics '"labels":{"end":20,"middle":10,"start":1}'
expect_line basics '"path":"name","playing":false,"text":"Hello, #1"'
expect_line basics '"path":"volume","playing":false,"value":0.25'
expect_line basics '"path":"volume","playing":false,"value":1.0'
expect_line basics '{"ok":true,"ticks":10,"until":"/"}'
[ "$(grep -c '{"ok":true,"ticks":0,"until":"/"}' "$work/basics.out")" -eq 3 ] || fail "until on an object value"


run_headless errors "$fixture" <<'SCRIPT'
jump / 3
tick many
click nowhere
print /
type "unterminated
until / frame 99 3
SCRIPT
expect_warnings errors "$fixture_warnings"
expect_status errors 2
expect_line errors '{"error":"unknown command jump","line":1}'
expect_line errors '"line":2}'
expect_line errors '{"error":"no clip at nowhere","line":3}'
expect_line errors '"path":"/"'
expect_line errors '{"error":"unterminated string","line":5}'
expect_line errors '{"ok":false,"ticks":3,"until":"/"}'

# Bytes that are not UTF-8 in a script line: a calm error line, no crash.
printf 'print \xff\nbogus\xfe\ntype name "\xc3"\nprint /\n' | run_headless bytes "$fixture"
expect_warnings bytes "$fixture_warnings"
expect_status bytes 2
expect_line bytes '"line":2}'
expect_line bytes '"line":3}'
expect_line bytes '"path":"/"'

run_headless broken "$tests/fixtures/no-such-pack" </dev/null
expect_status broken 2
[ "$(wc -l <"$work/broken.err")" -eq 1 ] || fail "broken: more than one line on stderr"

finish
