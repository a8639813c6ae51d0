# The application in the background holds still: between deactivate and
# activate no tick runs and no sound moves; the Back key changes nothing.
source "$(dirname "$0")/lib.sh" "$@"

run_headless held "$course" <<'SCRIPT'
until / frame 203 400
tick 10
deactivate
tick 500
print mysound
print txtcon
sound
key back
activate
tick 1
print mysound
SCRIPT
expect_status held 0
expect_line held '"frame":12,"frames":'
expect_line held '"path":"mysound","playing":true'
expect_line held '{"sound":{"sounding":[{"path":"mysound","seconds":0.4583333333333333}],"volume":1.0}}'
expect_line held '"frame":13,"frames":'
expect_no_line held '"event":"exit"'
finish
