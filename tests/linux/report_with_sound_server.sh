#!/usr/bin/env bash
# report_with_sound_server.sh JACKREPORT FIXTURES: whole runs of the native jackreport on the
# fixture machines (in a private /proc, private_proc.sh) with a real sound server's default sink
# deciding the output: PulseAudio, then PipeWire with its PulseAudio-compatible server, each
# started here with a private XDG_RUNTIME_DIR and HOME, and stopped here by its process id. Also
# the runs where no server answers: a socket that never does, and no client library.
set -u
jackreport=$1
fixtures=$2
. "$(dirname "$0")/private_proc.sh"

for command in pulseaudio pactl pipewire pipewire-pulse wireplumber pw-cli dbus-daemon; do
  command -v "$command" >/dev/null || { echo "SKIP: $command is not installed"; exit 77; }
done

logs=$work
. "$(dirname "$0")/started_servers.sh"
trap 'stop_started; rm -rf "$work"' EXIT

# The environment a desktop session gives its programs: the server's runtime folder and a home.
session() {
  export XDG_RUNTIME_DIR=$work/$1/runtime HOME=$work/$1/home XDG_CONFIG_HOME=$work/$1/home/.config
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# The servers and their clients read the settings their packages install, never the machine's
# own in /etc: an empty daemon.conf and client.conf for PulseAudio and libpulse (a machine's
# default-server would send the clients elsewhere), the packages' own folders for PipeWire and
# WirePlumber (start_pipewire).
: >"$work/daemon.conf"
: >"$work/client.conf"
export PULSE_CONFIG=$work/daemon.conf PULSE_CLIENTCONFIG=$work/client.conf
export PIPEWIRE_CONFIG_DIR=/usr/share/pipewire
unset PULSE_SERVER PULSE_COOKIE DBUS_SESSION_BUS_ADDRESS
session_run() {  # session_run NAME TREE [VAR=VALUE...]: run, in the session's environment
  local name=$1 tree=$2
  shift 2
  run "$name" "$tree" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$HOME" "$@"
}

# The sinks both servers are given, each a name and its properties: "analog" on card 1, device
# 0; "hdmi" on card 0, device 3; "spdif" on card 0, device 1; "pcm" on card 1, device 0, in
# PipeWire's own property names only; "virtual", no ALSA card; "port7" and "port8" on card 0,
# devices 7 and 8; "nvidia8" on card 1, device 8; "analog4" and "analog31" on card 0, devices 4
# and 31, which the HD-Audio driver's numbering would not call analog.
sinks=("analog alsa.card=1 alsa.device=0" "hdmi alsa.card=0 alsa.device=3"
  "spdif alsa.card=0 alsa.device=1" "pcm api.alsa.pcm.card=1 api.alsa.pcm.device=0" "virtual"
  "port7 alsa.card=0 alsa.device=7" "port8 alsa.card=0 alsa.device=8"
  "nvidia8 alsa.card=1 alsa.device=8" "analog4 alsa.card=0 alsa.device=4"
  "analog31 alsa.card=0 alsa.device=31")

# Recent machines: the second analog codec of a card (device 4), SOF's analog deep buffer (31)
# and HDMI port (3), and SoundWire's HDMI port (7), which their converters or PCM ids tell.
internal_speaker_report="$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
sof_analog_report="$internal_speaker_report"'Right-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'

# The cases both servers are asked, with their sinks already made.
cases_with_sinks() {
  local server=$1
  use_sink analog
  session_run "$server-analog-card-1" "$fixtures/laptop-and-hdmi"
  expect "$server-analog-card-1" "$laptop_report" "" 0
  session_run "$server-alsa-card-wins" "$fixtures/laptop-and-hdmi" ALSA_CARD=0
  expect "$server-alsa-card-wins" "$hdmi_report" "" 0

  use_sink hdmi
  session_run "$server-hdmi-device" "$fixtures/desktop"
  expect "$server-hdmi-device" "$hdmi_report" "" 0
  use_sink spdif
  session_run "$server-spdif-device" "$fixtures/desktop"
  expect "$server-spdif-device" "$spdif_report" "" 0

  use_sink pcm
  session_run "$server-pipewire-properties" "$fixtures/laptop-and-hdmi"
  expect "$server-pipewire-properties" "$laptop_report" "" 0

  use_sink virtual
  session_run "$server-not-alsa" "$fixtures/laptop-and-hdmi"
  expect "$server-not-alsa" "$header" "" 0

  # Real machines' trees, laid out from their reports before the tests, when those are there.
  if [ ! -d "$fixtures/hdmi-ports" ]; then
    echo "SKIP $server: real machines' trees (their reports are not there)"
    return
  fi
  # One port of an HDMI codec of three, the one the sink's device names; on the marked copy,
  # ports 7 and 8 are green and red.
  use_sink hdmi
  session_run "$server-hdmi-port-3" "$fixtures/hdmi-ports-marked"
  expect "$server-hdmi-port-3" "$hdmi_report" "" 0
  use_sink port7
  session_run "$server-hdmi-one-port" "$fixtures/hdmi-ports"
  expect "$server-hdmi-one-port" "$hdmi_report" "" 0
  session_run "$server-hdmi-port-7" "$fixtures/hdmi-ports-marked"
  expect "$server-hdmi-port-7" "$green_port_report" "" 0
  session_run "$server-alsa-card-hdmi" "$fixtures/hdmi-ports-marked" ALSA_CARD=0
  expect "$server-alsa-card-hdmi" "$hdmi_report" "" 0
  use_sink port8
  session_run "$server-hdmi-port-8" "$fixtures/hdmi-ports-marked"
  expect "$server-hdmi-port-8" "$red_port_report" "" 0
  # One codec of four, each with one port; on the marked copy, port 8 is blue.
  use_sink nvidia8
  session_run "$server-nvidia-port-8" "$fixtures/nvidia-ports-marked"
  expect "$server-nvidia-port-8" "$blue_port_report" "" 0

  use_sink analog4
  session_run "$server-second-codec" "$fixtures/dual-codecs"
  expect "$server-second-codec" "$internal_speaker_report" "" 0
  use_sink analog31
  session_run "$server-sof-deep-buffer" "$fixtures/sof-hda"
  expect "$server-sof-deep-buffer" "$sof_analog_report" "" 0
  use_sink hdmi
  session_run "$server-sof-hdmi" "$fixtures/sof-hda"
  expect "$server-sof-hdmi" "$hdmi_report" "" 0
  use_sink port7
  session_run "$server-soundwire-hdmi" "$fixtures/sof-soundwire"
  expect "$server-soundwire-hdmi" "$hdmi_report" "" 0
}

# --- PulseAudio
session pulseaudio
null_sinks=()
for sink in "${sinks[@]}"; do
  read -r name properties <<<"$sink"
  null_sinks+=(-L "module-null-sink sink_name=$name${properties:+ sink_properties='$properties'}")
done
start pulseaudio pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-native-protocol-unix "${null_sinks[@]}"
# Waiting for the socket, not asking with pactl: a client's library makes the server's folder
# itself, and a server starting at that moment may then fail to make it.
if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for pactl info; then
  cases_with_sinks pulseaudio

  # Without the client library the server has no say.
  use_sink analog
  library=$(ldconfig -p | sed -n 's/^[[:space:]]*libpulse\.so\.0 (libc6,x86-64) => //p' | head -n 1)
  prepare=": >$work/empty && mount --bind $work/empty $library" \
    session_run pulseaudio-no-library "$fixtures/laptop-and-hdmi"
  expect pulseaudio-no-library "$hdmi_report" "" 0

  # No sink at all, so no default one.
  pactl unload-module module-null-sink
  session_run pulseaudio-no-default-sink "$fixtures/laptop-and-hdmi"
  expect pulseaudio-no-default-sink "" "$no_default" 1
else
  fail "pulseaudio did not start"
  cat "$work/pulseaudio.log"
fi
stop_started

# --- A server reached over TCP: another machine's, whose card 1 is not this machine's card 1,
# then one under this machine's own host name. "Another machine" is a PulseAudio in a UTS
# namespace of its own, so it gives another host name; it listens on 127.0.0.1 alone, and also on
# its unix socket, which only this machine's kernel can serve.
for place in elsewhere here; do
  session "tcp-$place"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  [ "$place" = elsewhere ] && host=(unshare -u sh -c 'hostname jackreport-other-host && exec "$@"' sh) || host=()
  start "pulseaudio-$place" "${host[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no -L module-native-protocol-unix \
    -L "module-native-protocol-tcp listen=127.0.0.1 port=$port auth-anonymous=1" \
    -L "module-null-sink sink_name=analog sink_properties='alsa.card=1 alsa.device=0'"
  if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for pactl -s "tcp:127.0.0.1:$port" info; then
    server_host=$(pactl -s "tcp:127.0.0.1:$port" info | sed -n 's/^Host Name: //p')
    if [ "$place" = elsewhere ]; then
      [ "$server_host" = jackreport-other-host ] || fail "tcp-$place: the server's host name is '$server_host'"
      tcp_report=$header
    else
      [ "$server_host" = "$(hostname)" ] || fail "tcp-$place: the server's host name is '$server_host'"
      tcp_report=$laptop_report
    fi
    session_run "tcp-$place" "$fixtures/laptop-and-hdmi" PULSE_SERVER="tcp:127.0.0.1:$port"
    expect "tcp-$place" "$tcp_report" "" 0
    session_run "tcp-$place-unix-socket" "$fixtures/laptop-and-hdmi"
    expect "tcp-$place-unix-socket" "$laptop_report" "" 0
  else
    fail "pulseaudio on TCP ($place) did not start"
    cat "$work/pulseaudio-$place.log"
  fi
  stop_started
done

# --- No server: none at all, and a socket that takes the connection but never answers
session silent
session_run no-server "$fixtures/laptop-and-hdmi"
expect no-server "$hdmi_report" "" 0
if [ -d "$fixtures/hdmi-ports-marked" ]; then
  session_run no-server-hdmi-ports "$fixtures/hdmi-ports-marked"
  expect no-server-hdmi-ports "$hdmi_report" "" 0
fi
mkdir -p "$XDG_RUNTIME_DIR/pulse"
start silent-socket python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
print("listening", flush=True)
held = []
while True:
    held.append(server.accept()[0])' "$XDG_RUNTIME_DIR/pulse/native"
if wait_for grep -q listening "$work/silent-socket.log"; then
  session_run silent-server "$fixtures/laptop-and-hdmi"
  expect silent-server "$hdmi_report" "" 0
  echo "a server that never answers was given up after $seconds s"
  awk "BEGIN { exit !($seconds < 1.5) }" || fail "silent-server: took $seconds s"
else
  fail "the silent socket did not start"
fi
stop_started

# --- PipeWire, with WirePlumber keeping the default sink on a session bus of the test's own
session pipewire
start_pipewire "$work/pipewire/bus"
if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for pactl info; then
  for sink in "${sinks[@]}"; do
    read -r name properties <<<"$sink"
    pw-cli create-node adapter "{ factory.name=support.null-audio-sink node.name=$name
      media.class=Audio/Sink object.linger=true audio.position=[FL FR] $properties }" >/dev/null
  done
  wait_for sh -c 'pactl list short sinks | grep -q virtual' || fail "pipewire made no sinks"
  cases_with_sinks pipewire
else
  fail "pipewire-pulse did not start"
  cat "$work"/pipewire*.log "$work/wireplumber.log"
fi
stop_started

[ "$failures" -eq 0 ] && echo "all runs gave the expected report"
exit $((failures > 0))
