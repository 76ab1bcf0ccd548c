#!/usr/bin/env bash
# report_with_alsa_configuration.sh JACKREPORT MACHINES MARKING_LIBRARY_FOLDER: whole runs of the
# program, with no sound server, on a real machine's tree (in a private /proc, private_proc.sh)
# with an ALSA configuration in a private home: the forms that make ALSA's default another card
# than the lowest give that card's report; what alsa-lib refuses, cannot follow to a card, or
# does not answer in time gives the lowest card's, with the same status and no message, and
# asking it starts, writes and waits on nothing. Without a configuration of the user's, alsa-lib
# is not even loaded: MARKING_LIBRARY_FOLDER holds a libasound.so.2 that marks that it was loaded
# and crashes.
set -u
jackreport=$1
machines=$2
marking=$3
. "$(dirname "$0")/private_proc.sh"
# Card 0 the NVIDIA graphics card's HDMI, card 1 (id sofhdadsp) the laptop's own codec.
thinkbook=$machines/alc287-sof--lenovo-thinkbook-16p-g5-irx
[ -d "$thinkbook" ] || { echo "SKIP: real machines' reports are not there"; exit 77; }
[ -e /usr/lib/x86_64-linux-gnu/libasound.so.2 ] || ldconfig -p | grep -q 'libasound\.so\.2 ' ||
  { echo "SKIP: alsa-lib (libasound2) is not installed"; exit 77; }

run lowest-card "$thinkbook"
lowest=$(cat "$work/lowest-card.out"; echo .) && lowest=${lowest%.}
run card-1 "$thinkbook" ALSA_CARD=1
card_1=$(cat "$work/card-1.out"; echo .) && card_1=${card_1%.}
[ "$lowest" != "$card_1" ] || fail "card 0's report and card 1's are not told apart"

# configured NAME EXPECTED FILE TEXT [VAR=VALUE...]: TEXT written as FILE in a home of the run's
# own (a path below it), then the run, whose report must be EXPECTED's ("lowest" or "card-1").
configured() {
  local expected=$lowest
  [ "$2" = card-1 ] && expected=$card_1
  configured_on "$thinkbook" "$1" "$expected" "${@:3}"
}
# configured_on TREE NAME EXPECTED_TEXT FILE TEXT [VAR=VALUE...]: the same on TREE, whose report
# must be EXPECTED_TEXT.
configured_on() {
  local tree=$1 name=$2 expected=$3 file=$4 text=$5
  shift 5
  local home=$work/homes/$name
  mkdir -p "$(dirname "$home/$file")"
  printf '%s\n' "$text" >"$home/$file"
  run "$name" "$tree" HOME="$home" "$@"
  expect "$name" "$expected" "" 0
}

# Each way of naming card 1.
configured defaults-card card-1 .asoundrc $'defaults.pcm.card 1\ndefaults.ctl.card 1'
configured hw-by-number card-1 .asoundrc 'pcm.!default { type hw card 1 }'
configured hw-by-id card-1 .asoundrc 'pcm.!default { type hw card sofhdadsp }'
configured plug-over-hw card-1 .asoundrc 'pcm.!default { type plug slave.pcm "hw:1" }'
configured plug-over-dmix card-1 .asoundrc 'pcm.!default { type plug slave.pcm "dmixer" }
pcm.dmixer { type dmix ipc_key 1024 slave { pcm "hw:1,0" } }'
configured asym card-1 .asoundrc 'pcm.!default { type asym playback.pcm "plughw:1" capture.pcm "hw:0" }'
configured softvol card-1 .asoundrc 'pcm.!default { type softvol slave.pcm "hw:1,0" control.name Soft }'
configured named-slave card-1 .asoundrc 'pcm_slave.laptop { pcm "hw:1,0" }
pcm.!default { type plug slave laptop }'
configured written-in-place card-1 .asoundrc 'pcm.!default { type plug slave.pcm { type hw card 1 } }'
configured default-of-card card-1 .asoundrc 'pcm.!default { type plug slave.pcm "dmix:1,0" }'
configured config-home card-1 .config/alsa/asoundrc 'defaults.pcm.card 1'
configured config-path card-1 only.conf 'pcm.!default { type hw card 1 }' \
  ALSA_CONFIG_PATH="$work/homes/config-path/only.conf"
configured written-deep-inside card-1 .asoundrc "pcm.!default $(for i in $(seq 40); do
  printf '{ type plug slave.pcm '; done)\"hw:1\"$(for i in $(seq 40); do printf ' }'; done)"
# ALSA_PCM_CARD, which ALSA's configuration reads before ALSA_CARD, names the card as ALSA_CARD
# does.
run pcm-card "$thinkbook" ALSA_PCM_CARD=1
expect pcm-card "$card_1" "" 0
run pcm-card-over-card "$thinkbook" ALSA_PCM_CARD=1 ALSA_CARD=0
expect pcm-card-over-card "$card_1" "" 0
# A file far longer than any real one: alsa-lib reads it all.
configured long-file card-1 .asoundrc "$(for i in $(seq 40000); do
  printf '# a comment line of a file far longer than any real one, number %s\n' "$i"; done)
defaults.pcm.card 1"

# The device as well as the card: on the HDMI codec whose ports 7 and 8 are marked green and
# red, the port of the device named, as a server's sink on it gives; device 3, unmarked. Card 1
# is the laptop's own codec.
marked=$(dirname "$machines")/asound/hdmi-ports-marked
device_form() {  # device_form NAME EXPECTED TEXT
  configured_on "$marked" "$1" "$2" .asoundrc "$3"
}
run marked-card-1 "$marked" ALSA_CARD=1
marked_card_1=$(cat "$work/marked-card-1.out"; echo .) && marked_card_1=${marked_card_1%.}
device_form hw-device "$green_port_report" 'pcm.!default "hw:0,7"'
device_form hw-device-by-id "$red_port_report" 'pcm.!default "hw:MID,8"'
device_form hw-device-written-out "$red_port_report" 'pcm.!default { type hw card 0 device 8 }'
device_form plughw-device "$green_port_report" 'pcm.!default "plughw:0,7"'
device_form plug-over-dmix-device "$red_port_report" \
  'pcm.!default { type plug slave.pcm "dmix:0,8" }'
device_form dmix-over-hw-device "$green_port_report" 'pcm.!default { type plug slave.pcm "mixed" }
pcm.mixed { type dmix ipc_key 2048 slave { pcm "hw:0,7" } }'
device_form unmarked-device "$hdmi_report" 'pcm.!default "hw:0,3"'
device_form second-card-device "$marked_card_1" 'pcm.!default "hw:1,0"'

# What leads to no card of this machine, or that alsa-lib refuses: the lowest card, as before.
configured no-such-id lowest .asoundrc 'pcm.!default { type hw card NoSuchCard }'
configured no-such-card lowest .asoundrc 'pcm.!default { type hw card 5 }'
configured defaults-card-id lowest .asoundrc 'defaults.pcm.card sofhdadsp'
configured broken-file lowest .asoundrc 'pcm.!default { type hw card 1'
configured server-plugin lowest .asoundrc 'pcm.!default { type pulse }'
configured null-pcm lowest .asoundrc 'pcm.!default { type null }'
configured naming-each-other lowest .asoundrc 'pcm.!default { type plug slave.pcm "one" }
pcm.one { type plug slave.pcm "two" }
pcm.two { type plug slave.pcm "one" }'
configured naming-itself lowest .asoundrc 'pcm.!default { type plug slave.pcm "default" }'

# Every real machine laid out with two or more cards that can play: its highest such card named
# by defaults.pcm.card, and by its id through a plug over "hw:ID", gives that card's report.
machines_tried=0
for machine in "$machines"/*/; do
  machine=${machine%/}
  playing=$(for card in "$machine"/card*; do
    ls "$card" 2>/dev/null | grep -qE '^pcm[0-9]+p$' && echo "${card##*/card}"; done | sort -n)
  [ "$(wc -l <<<"$playing")" -ge 2 ] || continue
  last=$(tail -n 1 <<<"$playing")
  # The first line of that number: a report that is several pasted together lists a card again.
  id=$(sed -n "s/^ *$last \[\([^ ]*\) *\]:.*/\1/p" "$machine/cards" | head -n 1)
  name=${machine##*/}
  run "$name-card" "$machine" ALSA_CARD="$last"
  wanted_status=$status
  wanted=$(cat "$work/$name-card.out"; echo .) && wanted=${wanted%.}
  for form in "defaults.pcm.card $last" "pcm.!default { type plug slave.pcm \"hw:$id\" }"; do
    home=$work/homes/$name-$machines_tried-${#form}
    mkdir -p "$home" && printf '%s\n' "$form" >"$home/.asoundrc"
    run "$name-form" "$machine" HOME="$home"
    expect "$name-form" "$wanted" "" "$wanted_status"
  done
  machines_tried=$((machines_tried + 1))
done
[ "$machines_tried" -gt 5 ] || fail "only $machines_tried machines have two cards that can play"
echo "$machines_tried machines with two or more cards that can play"

# alsa-lib is loaded only where a configuration of the user's (or /etc/asound.conf) can decide;
# one that crashes as it loads still leaves the lowest card's report.
run not-loaded "$thinkbook" LD_LIBRARY_PATH="$marking" JACKREPORT_TEST_LOADED_MARK="$work/mark"
expect not-loaded "$lowest" "" 0
[ ! -e "$work/mark" ] || fail "not-loaded: alsa-lib was loaded without a configuration"
mkdir -p "$work/homes/loaded" && echo 'defaults.pcm.card 1' >"$work/homes/loaded/.asoundrc"
run loaded "$thinkbook" HOME="$work/homes/loaded" LD_LIBRARY_PATH="$marking" \
  JACKREPORT_TEST_LOADED_MARK="$work/mark"
expect loaded "$lowest" "" 0
[ -e "$work/mark" ] || fail "loaded: alsa-lib was not loaded where a configuration is"

# Drop-ins of the folders alsa-lib loads, in private copies of them: one that names the card, in
# /etc/alsa/conf.d and in /var/lib/alsa/conf.d, is followed; a package's link, and one that only
# adds a plugin, leave alsa-lib unloaded.
if [ -d /etc/alsa ]; then
  prepare='mkdir -p /etc/alsa/conf.d && echo "defaults.pcm.card 1" >/etc/alsa/conf.d/50-mine.conf' \
    run drop-in "$thinkbook"
  expect drop-in "$card_1" "" 0
  rm -f "$work/mark"
  prepare='mkdir -p /etc/alsa/conf.d &&
    ln -s /usr/share/alsa/alsa.conf.d/pulse.conf /etc/alsa/conf.d/99-pulse.conf &&
    echo "pcm.mine { type plug slave.pcm \"hw:1\" }" >/etc/alsa/conf.d/50-plugin.conf' \
    run plugin-drop-ins "$thinkbook" LD_LIBRARY_PATH="$marking" \
    JACKREPORT_TEST_LOADED_MARK="$work/mark"
  expect plugin-drop-ins "$lowest" "" 0
  [ ! -e "$work/mark" ] || fail "plugin-drop-ins: alsa-lib was loaded for drop-ins that add plugins"
else
  fail "/etc/alsa, which alsa-lib's package makes, is not there"
fi
if [ -d /var/lib/alsa ]; then
  prepare='mount -t tmpfs none /var/lib/alsa && mkdir /var/lib/alsa/conf.d &&
    echo "defaults.pcm.card 1" >/var/lib/alsa/conf.d/50-mine.conf' run state-drop-in "$thinkbook"
  expect state-drop-in "$card_1" "" 0
fi

# Files alsa-lib itself never finishes with: one that never opens, one without end, nesting past
# its parser's stack, and definitions it takes minutes over. Each ends within a second of a run
# without them, with the lowest card's report.
run unconfigured "$thinkbook"
unconfigured_seconds=$seconds
hostile() {  # hostile NAME SHELL_CODE: SHELL_CODE makes .asoundrc in the current folder
  local home=$work/homes/$1
  mkdir -p "$home" && (cd "$home" && eval "$2")
  run "$1" "$thinkbook" HOME="$home"
  expect "$1" "$lowest" "" 0
  awk "BEGIN { exit !($seconds < $unconfigured_seconds + 1) }" ||
    fail "$1: took $seconds s, against $unconfigured_seconds s without a configuration"
}
hostile fifo 'mkfifo .asoundrc'
hostile endless 'ln -s /dev/zero .asoundrc'
hostile nested "python3 -c \"print('pcm.!default ' + '{ a ' * 100000 + '}' * 100000)\" >.asoundrc"
hostile many "python3 -c \"print(''.join(f'pcm.d{i} {{ type hw card 0 }}\\n'
  for i in range(70000)) + 'defaults.pcm.card 1')\" >.asoundrc"

# PulseAudio's hook, which loads its plugin as the default where a server runs, beside alsa-lib's
# own file (as /etc/alsa/conf.d links it where PulseAudio is installed; this machine's is hidden).
with_pulse_hook=ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:/usr/share/alsa/alsa.conf.d/pulse.conf
[ -e /usr/share/alsa/alsa.conf.d/pulse.conf ] || fail "PulseAudio's ALSA configuration is missing"

# A server that takes the connection and never answers: the report waits on it once, and asking
# alsa-lib (whose PulseAudio hook would wait on it again) adds nothing of the kind.
python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
time.sleep(120)' "$work/silent.socket" &
silent=$!
trap 'kill "$silent" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -S "$work/silent.socket" ] && break; sleep 0.05; done
run silent-unconfigured "$thinkbook" PULSE_SERVER="unix:$work/silent.socket"
expect silent-unconfigured "$lowest" "" 0
silent_seconds=$seconds
run silent-configured "$thinkbook" PULSE_SERVER="unix:$work/silent.socket" \
  HOME="$work/homes/loaded" "$with_pulse_hook"
expect silent-configured "$card_1" "" 0
awk "BEGIN { exit !($seconds < $silent_seconds + 1) }" ||
  fail "silent-configured: took $seconds s, against $silent_seconds s without a configuration"
kill "$silent"

# An ordinary user whose client configuration allows a server to be started (PulseAudio's does
# by default): asking alsa-lib starts none, and writes nothing into the home or /tmp.
if id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  home=$work/homes/ordinary-user
  mkdir -p "$home" && echo 'defaults.pcm.card 1' >"$home/.asoundrc"
  chown -R nobody "$home" && chmod 711 "$work" "$work/homes"
  printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups %q "$@"\n' \
    "$jackreport" >"$work/as-nobody" && chmod 755 "$work/as-nobody"
  pulse_folders() { find /tmp -maxdepth 1 -name 'pulse-*' -user nobody | sort; }
  before=$(pulse_folders)
  jackreport=$work/as-nobody run ordinary-user "$thinkbook" HOME="$home" "$with_pulse_hook"
  expect ordinary-user "$card_1" "" 0
  [ "$(cd "$home" && find . | sort)" = $'.\n./.asoundrc' ] ||
    fail "ordinary-user: the home holds more than its .asoundrc: $(cd "$home" && find .)"
  [ "$(pulse_folders)" = "$before" ] || fail "ordinary-user: a folder was made in /tmp"
  left=$(grep -lzx "HOME=$home" /proc/[0-9]*/environ 2>/dev/null)
  [ -z "$left" ] || fail "ordinary-user: processes were left: $left"
fi

[ "$failures" -eq 0 ] && echo "every configuration gave the report of the card ALSA plays to"
exit $((failures > 0))
