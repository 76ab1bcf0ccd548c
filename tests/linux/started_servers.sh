# Sourced by the whole runs with sound servers: `start` starts a server in the background and
# notes its process id, `restart` stops one by that id and starts it again in its place,
# `stop_started` stops every one of them by that id, last first. The
# sourcing script sets `logs` (the folder for the servers' output) and defines `fail`; it may set
# `wait_seconds` (120 when not set).
started_pids=()
started_names=()
stop_pid() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
stop_started() {
  local i
  for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do stop_pid "${started_pids[i]}"; done
  started_pids=()
  started_names=()
}

# start NAME COMMAND...: starts a server in the background, its output in $logs/NAME.log.
start() {
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  started_pids+=($!)
  started_names+=("$name")
}

# restart NAME COMMAND...: stops the server started as NAME and starts COMMAND in its place, in
# its turn for stop_started; what it prints follows the first one's in $logs/NAME.log. Fails
# where no server was started as NAME.
restart() {
  local name=$1 i
  shift
  for i in "${!started_names[@]}"; do
    [ "${started_names[i]}" = "$name" ] || continue
    stop_pid "${started_pids[i]}"
    "$@" >>"$logs/$name.log" 2>&1 &
    started_pids[i]=$!
    return 0
  done
  return 1
}

# wait_for COMMAND...: retries COMMAND until it succeeds, for up to $wait_seconds seconds. A wait
# ends when the servers are ready; the bound is there for a server that never will be, not a
# guess at how long a ready one takes on a loaded machine. Each try has 5 seconds: a client whose
# server took the connection but never answers (pactl waits for ever) is tried again, not waited
# for.
wait_for() {
  local deadline=$((SECONDS + ${wait_seconds:-120}))
  until timeout 5 "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# use_sink NAME: makes NAME the default sink, and waits until the server says so.
use_sink() {
  pactl set-default-sink "$1" && wait_for sh -c "[ \"\$(pactl get-default-sink)\" = '$1' ]" ||
    { fail "the default sink could not be set to $1"; return 1; }
}

# start_pipewire BUS: PipeWire with WirePlumber and its PulseAudio-compatible server, on a D-Bus
# session bus of their own at the socket BUS, in the session's XDG_RUNTIME_DIR. WirePlumber runs
# on its package's settings; where systemd's /run/systemd/seats is absent (a minimal system, a
# container), without its Bluetooth monitor, which would load its logind module: that one fails
# there, and WirePlumber with it, so nothing the tests ask of the server would work.
start_pipewire() {
  local settings=/usr/share/wireplumber
  if [ ! -d /run/systemd/seats ]; then
    settings=$(dirname "$1")/wireplumber-settings
    rm -rf "$settings"
    cp -R /usr/share/wireplumber "$settings"
    echo 'bluez_monitor.enabled = false' >"$settings/bluetooth.lua.d/80-no-bluetooth.lua"
  fi
  export WIREPLUMBER_CONFIG_DIR=$settings
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$1
  start dbus dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
  wait_for test -S "$1" || fail "the session bus did not start"
  start pipewire pipewire
  wait_for test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "pipewire did not start"
  start wireplumber wireplumber
  start pipewire-pulse pipewire-pulse
}
