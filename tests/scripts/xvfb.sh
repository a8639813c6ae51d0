# start_xvfb SCREEN LOG: starts Xvfb with one screen of SCREEN (WxHxD) on a
# display of its own, sets xvfb_pid and exports DISPLAY; returns 1 if none
# starts. Sourced by the tests of the real window.
#
# Each display number is claimed through Xvfb's lock file: a server given a
# number refuses it while another holds it, and the test tries the next.
# (`-displayfd` alone, without a number, takes no lock, and two servers
# starting at once can end up on the same number.) The numbers start at a
# random point so that parallel tests seldom meet at all.
start_xvfb() {
  local screen=$1 log=$2 n ready
  n=$((200 + RANDOM % 700))
  for _ in $(seq 20); do
    ready=$(mktemp)
    Xvfb ":$n" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$ready" 2>>"$log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      if [ -s "$ready" ]; then
        rm -f "$ready"
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -f "$ready"
    xvfb_pid=""
    n=$((200 + (n - 200 + 1 + RANDOM % 50) % 700))
  done
  return 1
}
