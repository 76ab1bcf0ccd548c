#!/bin/bash
# real_kernel_session.sh JACKREPORT RESULTS SECONDS: the first process of the virtual machine that
# report_on_real_kernel.sh boots, run from this machine's own root (read-only, with tmpfs on
# /tmp and /run). Runs jackreport as a user would: with no sound server, with ALSA_CARD naming
# each card, and with PulseAudio's and then PipeWire's own sinks of the kernel's cards as the
# default, with each port of card 0's sink made the active one in turn, and with filters in
# front of that sink as the default; some while every codec sleeps, with the verbs sent to the
# codecs counted; and last with card 0's line out retasked as headphones. Each run leaves
# NAME.out, NAME.err and NAME.status in RESULTS. Then it powers the machine off, within SECONDS
# of the guest's clock.
jackreport=$1
results=$2
seconds=$3
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/run/user/0 LC_ALL=C
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/shm /dev/pts "$HOME" "$XDG_RUNTIME_DIR"
mount -t tmpfs tmpfs /dev/shm
mount -t devpts devpts /dev/pts
chmod 700 "$XDG_RUNTIME_DIR"
awk '{ print int($1) }' /proc/uptime >"$results/boot-seconds"
# The sound servers and ALSA read the settings their packages install, never this machine's own.
for settings in /etc/alsa /etc/pulse /etc/pipewire /etc/wireplumber; do
  [ -d "$settings" ] && mount -t tmpfs tmpfs "$settings"
done
trap 'sync; echo o >/proc/sysrq-trigger' EXIT

# What the kernel wrote, for whoever reads the results.
cp -R /proc/asound "$results/asound" 2>/dev/null
dmesg >"$results/dmesg.txt"

run() {  # run NAME [VAR=VALUE...]; how long it took in NAME.ms, for whoever reads a failure
  local name=$1 started
  shift
  started=$(date +%s%N)
  env "$@" "$jackreport" >"$results/$name.out" 2>"$results/$name.err"
  echo $? >"$results/$name.status"
  echo $((($(date +%s%N) - started) / 1000000)) >"$results/$name.ms"
}

# Software emulation is slow, and slower still beside other work: the servers take what they
# take to get ready. A wait ends when they are; only the guest's own time limit bounds it, less a
# minute for the host to read the results.
logs=$results
wait_seconds=$((seconds - $(awk '{ print int($1) }' /proc/uptime) - 60))
fail() { echo "guest: $*" >>"$results/failures.log"; }
. "$(dirname "$0")/started_servers.sh"

# The sink of card CARD and device DEVICE, by the properties the server gave it.
sink_of() {
  pactl list sinks | awk -v card="$1" -v device="$2" '
    /^Sink #/ { name = ""; c = ""; d = "" }
    /^\tName: / { name = $2 }
    /alsa\.card = / { c = $3; gsub(/"/, "", c) }
    /alsa\.device = / { d = $3; gsub(/"/, "", d) }
    name != "" && c == card && d == device { print name; exit }'
}

# The active port of the sink named SINK.
active_port_of() {
  pactl list sinks | awk -v sink="$1" '/^\tName: / { name = $2 }
    /^\tActive Port: / && name == sink { print $3 }'
}
export -f active_port_of

# run_with_sink NAME CARD DEVICE: runs with the server's sink of that card and device as the
# default; not at all when the server made none.
run_with_sink() {
  local sink
  sink=$(sink_of "$2" "$3")
  if [ -z "$sink" ]; then
    fail "$1: the server made no sink of card $2, device $3"
    return
  fi
  use_sink "$sink" && run "$1"
}

# run_with_ports NAME CARD DEVICE PORT...: as run_with_sink, once with each PORT of the sink
# made its active one, NAME-PORT; the sinks as the server then lists them in
# NAME-PORT-sinks.txt.
run_with_ports() {
  local name=$1 card=$2 device=$3 sink port
  shift 3
  sink=$(sink_of "$card" "$device")
  [ -n "$sink" ] || { fail "$name: the server made no sink of card $card, device $device"; return; }
  use_sink "$sink" || return
  for port in "$@"; do
    pactl set-sink-port "$sink" "$port" &&
      wait_for bash -c "[ \"\$(active_port_of '$sink')\" = '$port' ]" ||
      { fail "$name: the port $port could not be made active"; continue; }
    pactl list sinks >"$results/$name-$port-sinks.txt"
    run "$name-$port"
  done
}

# --- Filters in front of card 0's device-0 sink, made as the default one at a time: each must
# give the report of the card's sink. Before each, the card's sink is the default again, so that
# no stream that follows the default is moved into what comes next.

# sink_appears NAME: waits until the server lists a sink of that name.
sink_appears() { wait_for sh -c "pactl list short sinks | cut -f2 | grep -qx '$1'"; }

# run_with_filter NAME SINK: runs NAME with the filter's sink SINK as the default.
run_with_filter() {
  sink_appears "$2" || { fail "$1: the server made no sink $2"; return; }
  use_sink "$2" && run "$1"
}

# load NAME MODULE ARG...: loads a module of the server, noting its index in $loaded.
loaded=()
load() {
  local name=$1 index
  shift
  index=$(pactl load-module "$@") || { fail "$name: $1 did not load"; return 1; }
  loaded+=("$index")
}
unload_all() {
  local index
  for index in "${loaded[@]}"; do pactl unload-module "$index"; done
  loaded=()
}

# filters_of_modules SERVER CARD_SINK: the filters both servers make from PulseAudio's modules,
# each before CARD_SINK: a remap, a null sink looped from its monitor into the card, and a lone
# null sink (the header alone); and a null sink whose monitor one program records while another
# plays into the card (parec | pacat), which share no owner and so are not followed.
filters_of_modules() {
  local server=$1 card_sink=$2
  use_sink "$card_sink" && load remap module-remap-sink sink_name=remap master="$card_sink" &&
    run_with_filter "$server-filter-remap" remap
  unload_all
  use_sink "$card_sink" && load null-loopback module-null-sink sink_name=looped &&
    load null-loopback module-loopback source=looped.monitor sink="$card_sink" &&
    run_with_filter "$server-filter-null-loopback" looped
  unload_all
  use_sink "$card_sink" && load lone-null module-null-sink sink_name=lone &&
    run_with_filter "$server-filter-lone-null" lone
  unload_all
  use_sink "$card_sink" && load two-programs module-null-sink sink_name=piped &&
    sink_appears piped || { unload_all; return; }
  rm -f /tmp/piped && mkfifo /tmp/piped
  start "$server-parec" sh -c 'exec parec -d piped.monitor >/tmp/piped'
  start "$server-pacat" sh -c 'exec pacat -d "$0" </tmp/piped' "$card_sink"
  # parec is pacat by another name: each of the two is the one stream of a program.
  if wait_for sh -c 'pactl list source-outputs | grep -q application.process.binary &&
      pactl list sink-inputs | grep -q application.process.binary'; then
    run_with_filter "$server-filter-two-programs" piped
  else
    fail "$server-filter-two-programs: parec and pacat did not both play"
  fi
  unload_all
}

"$(dirname "$jackreport")/print_jack_controls" /dev/snd 0 >"$results/jack-controls-card0.txt"
run lowest-card
run alsa-card-0 ALSA_CARD=0
run alsa-card-1 ALSA_CARD=1
run alsa-card-2 ALSA_CARD=2

# --- What a report asks of the codecs, counted by the kernel's trace of the verbs sent to them.
# The kernel suspends an idle codec after a second; each count waits until every codec sleeps.
tracing=/sys/kernel/tracing
mount -t tracefs tracefs "$tracing" || fail "no tracefs"
codec_states=(/sys/bus/hdaudio/devices/hdaudioC*D*/power/runtime_status)
# count_verbs NAME COMMAND...: COMMAND run while every codec sleeps; the verbs it made the kernel
# send in NAME.verbs, the codecs' states after it in NAME.codecs.
count_verbs() {
  local name=$1
  shift
  wait_seconds=60 wait_for sh -c '! grep -qvx suspended "$@"' sh "${codec_states[@]}" ||
    fail "$name: the codecs did not suspend: $(cat "${codec_states[@]}" | tr '\n' ' ')"
  echo >"$tracing/trace"
  echo 1 >"$tracing/events/hda/hda_send_cmd/enable"
  "$@"
  echo 0 >"$tracing/events/hda/hda_send_cmd/enable"
  grep -c hda_send_cmd "$tracing/trace" >"$results/$name.verbs"
  cat "${codec_states[@]}" >"$results/$name.codecs"
}
count_verbs verbs-codec-files cat '/proc/asound/card0/codec#0' '/proc/asound/card0/codec#1' >/dev/null
count_verbs verbs-codec-file-card-2 cat '/proc/asound/card2/codec#0' >/dev/null
count_verbs verbs-lowest-card run verbs-lowest-card
count_verbs verbs-alsa-card-1 run verbs-alsa-card-1 ALSA_CARD=1
count_verbs verbs-alsa-card-2 run verbs-alsa-card-2 ALSA_CARD=2
# PulseAudio, its sink of card 2 the default, once idle: it closes the device after a second.
start pulseaudio-idle pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-native-protocol-unix -L "module-alsa-card device_id=2" \
  -L "module-suspend-on-idle timeout=1"
if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for pactl info &&
  use_sink "$(sink_of 2 0)"; then
  count_verbs verbs-pulseaudio-card-2 run verbs-pulseaudio-card-2
else
  fail "pulseaudio with card 2 alone did not start"
fi
stop_started

# --- PulseAudio, with its own sinks of the kernel's cards: each card's profile, and card 0's
# second analog device.
start pulseaudio pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-native-protocol-unix -L "module-alsa-card device_id=0" \
  -L "module-alsa-card device_id=1" -L "module-alsa-sink device=hw:0,2 sink_name=card0_device2"
if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for pactl info; then
  pactl list sinks >"$results/pulseaudio-sinks.txt"
  for sink in "card-0 0 0" "card-0-device-2 0 2" "card-1 1 0"; do
    read -r name card device <<<"$sink"
    run_with_sink "pulseaudio-$name" "$card" "$device"
  done
  run_with_ports pulseaudio-card-0 0 0 analog-output-lineout analog-output-speaker
  card_sink=$(sink_of 0 0)
  filters_of_modules pulseaudio "$card_sink"
  # PulseAudio's own: a remap over a remap, a virtual sink, an echo canceller between the card's
  # sink and its source, and a sink combining both cards.
  use_sink "$card_sink" && load remap module-remap-sink sink_name=remap master="$card_sink" &&
    load remap-of-remap module-remap-sink sink_name=remap2 master=remap &&
    run_with_filter pulseaudio-filter-remap-of-remap remap2
  unload_all
  use_sink "$card_sink" && load virtual module-virtual-sink sink_name=virtual master="$card_sink" &&
    run_with_filter pulseaudio-filter-virtual virtual
  unload_all
  card_source=$(pactl list short sources | awk '$2 ~ /^alsa_input\./ { print $2; exit }')
  # Its null canceller passes the sound through: the same sinks and streams as webrtc's, without
  # the work that, under software emulation, kept the server from answering in time.
  use_sink "$card_sink" && load echo-cancel module-echo-cancel sink_name=echo_cancel \
    source_name=echo_cancel_source sink_master="$card_sink" source_master="$card_source" \
    aec_method=null &&
    run_with_filter pulseaudio-filter-echo-cancel echo_cancel
  unload_all
  # A sink that plays into both cards leads to no one card: the header alone.
  use_sink "$card_sink" && load combine module-combine-sink sink_name=combined \
    slaves="$card_sink,$(sink_of 1 0)" && run_with_filter pulseaudio-filter-combined combined
  unload_all
else
  fail "pulseaudio did not start"
fi
stop_started

# --- PipeWire, with WirePlumber making the sinks of the cards that udev reports
/lib/systemd/systemd-udevd --daemon >"$results/udevd.log" 2>&1
udevadm trigger --action=add && udevadm settle
# WirePlumber's logind plugin needs these folders, or it leaves PipeWire.
mkdir -p /run/systemd/seats /run/systemd/sessions /run/systemd/users /run/systemd/machines

# card_profile CARD: the profile to give CARD again: its active one; where it has none (the race
# left it without), its first one that is not "off"; nothing where the server lists neither.
card_profile() {
  timeout 5 pactl list cards | awk -v card="$1" '
    /^\tName: / { name = $2; listing = 0 }
    name == card && /^\tProfiles:/ { listing = 1; next }
    name == card && listing && /^\t\t[^\t]/ {
      if (first == "" && $1 != "off:") { first = $1; sub(/:$/, "", first) }
      next
    }
    /^\t[^\t]/ { listing = 0 }
    /^\tActive Profile: / && name == card { active = $3 }
    END { if (active != "" && active != "off") print active; else if (first != "") print first }'
}

# wait_for_card_sinks COUNT: waits until WirePlumber has made a sink of each of COUNT cards.
# WirePlumber 0.4 sets each card's profile as the card appears, and on a slow guest that can
# tear down the node the card's first profile is still making: the card is then left without a
# sink for good (its log says "Object activation aborted: proxy destroyed"). So every 10 s a card
# without a sink is given its profile again, off and back, which makes its node afresh; on a card
# that was only slow, that costs a moment. Where that cannot be done for two rounds in a row (the
# race left the card listing no profile, or unlisted, or two tries did not help), WirePlumber
# itself is started again, which makes every card afresh. Where even that cannot help, the wait
# ends after three minutes, with the servers' state for the failure, rather than at the guest's
# own limit: the sinks of a working guest come within seconds.
wait_for_card_sinks() {
  local bound=$((wait_seconds < 180 ? wait_seconds : 180))
  local deadline=$((SECONDS + bound)) nudged=$SECONDS sinks card profile stuck=0
  local -A times_set=()
  while sinks=$(timeout 5 pactl list short sinks)
    [ "$(grep -c alsa_output <<<"$sinks")" -ne "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    if [ $((SECONDS - nudged)) -ge 10 ]; then
      stuck=$((stuck + 1))
      for card in $(timeout 5 pactl list short cards | awk '{ print $2 }'); do
        grep -qF "alsa_output.${card#alsa_card.}." <<<"$sinks" && continue
        profile=$(card_profile "$card")
        [ -n "$profile" ] && [ "${times_set[$card]:-0}" -lt 2 ] || continue
        echo "guest: $card has no sink; its profile $profile set again" >>"$results/nudges.log"
        timeout 5 pactl set-card-profile "$card" off
        timeout 5 pactl set-card-profile "$card" "$profile"
        times_set[$card]=$((${times_set[$card]:-0} + 1))
        stuck=0
      done
      if [ "$stuck" -ge 2 ]; then
        echo "guest: no card without a sink could be given its profile again; WirePlumber" \
          "started again" >>"$results/nudges.log"
        timeout 5 pactl list cards >"$results/pipewire-cards-before-restart.txt" 2>&1
        restart wireplumber wireplumber
        times_set=()
        stuck=0
      fi
      nudged=$SECONDS
    fi
    sleep 0.5
  done
}

start_pipewire "$XDG_RUNTIME_DIR/bus"
if wait_for test -S "$XDG_RUNTIME_DIR/pulse/native" && wait_for_card_sinks 3; then
  pactl list sinks >"$results/pipewire-sinks.txt"
  for sink in "card-0 0 0" "card-1 1 0"; do
    read -r name card device <<<"$sink"
    run_with_sink "pipewire-$name" "$card" "$device"
  done
  run_with_ports pipewire-card-0 0 0 analog-output-lineout analog-output-speaker
  card_sink=$(sink_of 0 0)
  filters_of_modules pipewire "$card_sink"
  # PipeWire's own: pw-loopback, its capture side a sink; the same as an effects program's; a
  # filter chain of two copies in a PipeWire process of its own.
  use_sink "$card_sink"
  start pw-loopback pw-loopback -n loop -P "$card_sink" \
    --capture-props='media.class=Audio/Sink node.name=loop'
  run_with_filter pipewire-filter-pw-loopback loop
  # An effects program's sink: one program's sink and stream, each in a link group of its own,
  # as a program that records its sink and plays on makes them; its client tells.
  use_sink "$card_sink"
  start effects pw-loopback -n effects -P "$card_sink" \
    --capture-props='media.class=Audio/Sink node.name=effects node.link-group=effects-in' \
    --playback-props='node.link-group=effects-out'
  run_with_filter pipewire-filter-effects-program effects
  use_sink "$card_sink"
  sed "s/@CARD_SINK@/$card_sink/" >/tmp/filter-chain.conf <<'CONF'
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert support.* = support/libspa-support }
context.modules = [
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-filter-chain
    args = {
      filter.graph = {
        nodes = [ { type = builtin name = left label = copy } { type = builtin name = right label = copy } ]
        inputs = [ "left:In" "right:In" ]
        outputs = [ "left:Out" "right:Out" ]
      }
      audio.channels = 2
      audio.position = [ FL FR ]
      capture.props = { node.name = "chain" media.class = Audio/Sink }
      playback.props = { node.name = "chain.out" target.object = "@CARD_SINK@" }
    }
  }
]
CONF
  start filter-chain pipewire -c /tmp/filter-chain.conf
  run_with_filter pipewire-filter-chain chain
else
  fail "pipewire made no sinks of the cards"
  # What the servers and udev had made of the cards, for whoever reads the failure.
  { udevadm info /sys/class/sound/card0 /sys/class/sound/card1 /sys/class/sound/card2
    pactl list short sinks; pactl list short cards; pw-cli ls Device; wpctl status
    pactl list cards; } >"$results/pipewire-state.txt" 2>&1
fi
stop_started
udevadm control --exit 2>/dev/null

# --- ALSA's own configuration making the default another card, with no server: each form in
# ~/.asoundrc in turn, the report, and the card that `aplay -v -D default` opens (none where
# alsa-lib refuses the file), in NAME.aplay-card, and its device, in NAME.aplay-device; what the
# form means to name, in NAME.meant.
card_1_id=$(sed -n 's/^ *1 \[\([^ ]*\) *\]:.*/\1/p' /proc/asound/cards)
configured() {
  local name=$1 meant=$2 text=$3
  printf '%s\n' "$text" >"$HOME/.asoundrc"
  run "$name"
  echo "$meant" >"$results/$name.meant"
  timeout 20 aplay -v -D default -f S16_LE -c 2 -r 48000 -d 1 /dev/zero >"$results/$name.aplay" 2>&1
  sed -n 's/.*Hardware PCM card \([0-9]*\).*/\1/p' "$results/$name.aplay" | head -n 1 \
    >"$results/$name.aplay-card"
  sed -n 's/.*Hardware PCM card [0-9]* .* device \([0-9]*\) .*/\1/p' "$results/$name.aplay" |
    head -n 1 >"$results/$name.aplay-device"
  rm -f "$HOME/.asoundrc"
}
configured alsa-defaults-card 1 $'defaults.pcm.card 1\ndefaults.ctl.card 1'
configured alsa-defaults-card-2 2 'defaults.pcm.card 2'
configured alsa-hw-by-number 1 'pcm.!default { type hw card 1 }'
configured alsa-hw-by-id 1 "pcm.!default { type hw card $card_1_id }"
configured alsa-plug-over-hw 1 'pcm.!default { type plug slave.pcm "hw:1" }'
configured alsa-plug-over-dmix 1 'pcm.!default { type plug slave.pcm "dmixer" }
pcm.dmixer { type dmix ipc_key 1024 slave { pcm "hw:1,0" } }'
configured alsa-asym 1 'pcm.!default { type asym playback.pcm "plughw:1" capture.pcm "hw:0" }'
configured alsa-broken-file none 'pcm.!default { type hw card 1'
# Card 0's device 2, which only its second codec serves: named outright, and through the card's
# own default, which plays to its dmix on defaults.pcm.device.
configured alsa-hw-device 0 'pcm.!default "hw:0,2"'
configured alsa-defaults-device 0 'defaults.pcm.device 2'

# --- Card 0's line out retasked as front headphones, as hdajackretask does it: the user's
# value in the driver's record, then the codec set up afresh from it (no server holds the card).
line_out=$(awk '/^Node 0x/ { node = $2 } /Pin Default 0x00004010:/ { print node; exit }' \
  '/proc/asound/card0/codec#0')
echo "$line_out 0x0221401f" >/sys/class/sound/hwC0D0/user_pin_configs &&
  echo 1 >/sys/class/sound/hwC0D0/reconfig || fail "retasked: card 0's line out could not be retasked"
wait_for test -e '/proc/asound/card0/codec#0'
run retasked
cat '/proc/asound/card0/codec#0' >"$results/retasked-codec0.txt"

touch "$results/done"
