# start_xvfb SCREEN LOG: starts Xvfb with one screen of SCREEN (WxHxD) on a
# display of its own, sets xvfb_pid and exports DISPLAY; returns 1 if none
# starts. Sourced by the tests of the real window; needs xdotool.
#
# Each display number is claimed through Xvfb's lock file (/tmp/.XN-lock): a
# server refuses a number that another holds, and the test tries the next.
# (With -displayfd Xvfb takes no lock, and two servers of tests running in
# parallel can end up on one number.) The numbers start at a random point so
# that parallel tests seldom meet at all. -noreset: by default the server
# resets when its last client leaves, and a client that connects meanwhile
# (SDL closes its first, probing connection and opens the next at once) is
# turned away.
start_xvfb() {
  local screen=$1 log=$2 n
  n=$((200 + RANDOM % 700))
  for _ in $(seq 20); do
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset 2>>"$log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      # Ours once the lock names this server (another's server may answer
      # on the number while this one is still finding it taken).
      if [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
        DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    n=$((200 + (n - 200 + 1 + RANDOM % 50) % 700))
  done
  return 1
}
