# start_pulse DIR LOG: starts a private PulseAudio server whose state lives in
# DIR (its own runtime folder, socket and cookie, so parallel tests never meet
# and the user's own server, if any, is left alone), with one null sink
# `lp_sink` as the default output and that sink's monitor as the default
# input; exports PULSE_SERVER (and PULSE_RUNTIME_PATH, XDG_RUNTIME_DIR,
# HOME for the clients), sets pulse_pid; returns 1 if no server answers.
# Extra arguments are passed to the server (e.g. module options).
# stop_pulse: ends it. Sourced by the tests that play or record through a
# real sound server; needs Debian's pulseaudio and pulseaudio-utils.
#
# The server runs as whoever runs the test, root included (--system=no with
# an explicit runtime path works for root too), with no autospawn, no idle
# exit and no D-Bus, and loads nothing but the null sink and the native
# protocol: no hardware is probed.
start_pulse() {
  local dir=$1 log=$2
  shift 2
  command -v pulseaudio >/dev/null || return 1
  mkdir -p "$dir/runtime" "$dir/home"
  chmod 700 "$dir/runtime"
  export PULSE_RUNTIME_PATH=$dir/runtime XDG_RUNTIME_DIR=$dir/runtime HOME=$dir/home
  export PULSE_SERVER=unix:$dir/runtime/native
  cat >"$dir/default.pa" <<EOF
load-module module-native-protocol-unix socket=$dir/runtime/native auth-anonymous=1
load-module module-null-sink sink_name=lp_sink rate=48000 channels=2
set-default-sink lp_sink
set-default-source lp_sink.monitor
EOF
  pulseaudio --daemonize=no --system=no --disallow-exit=yes --exit-idle-time=-1 \
    --use-pid-file=no --disable-shm=no -n -F "$dir/default.pa" "$@" >>"$log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do
    kill -0 "$pulse_pid" 2>/dev/null || break
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  stop_pulse
  return 1
}

stop_pulse() {
  [ -n "${pulse_pid:-}" ] || return 0
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  pulse_pid=""
}
