#!/usr/bin/env bash
# report_with_alsa_configuration.sh JACKREPORT MACHINES ABORTING_LIBRARY_FOLDER: whole runs of the
# program, with no sound server, on a real machine's tree (in a private /proc, private_proc.sh)
# with an ALSA configuration in a private home: the forms that make ALSA's default another card
# than the lowest give that card's report; what alsa-lib refuses or cannot follow to a card gives
# the lowest card's, with the same status and no message. Without a configuration of the user's,
# alsa-lib is not even loaded: ABORTING_LIBRARY_FOLDER holds a libasound.so.2 that ends the run
# as it loads.
set -u
jackreport=$1
machines=$2
aborting=$3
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
  local name=$1 expected=$2 file=$3 text=$4
  shift 4
  local home=$work/homes/$name
  mkdir -p "$(dirname "$home/$file")"
  printf '%s\n' "$text" >"$home/$file"
  run "$name" "$thinkbook" HOME="$home" "$@"
  if [ "$expected" = card-1 ]; then
    expect "$name" "$card_1" "" 0
  else
    expect "$name" "$lowest" "" 0
  fi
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
# A file far longer than any real one: alsa-lib reads it all.
configured long-file card-1 .asoundrc "$(for i in $(seq 40000); do
  printf '# a comment line of a file far longer than any real one, number %s\n' "$i"; done)
defaults.pcm.card 1"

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

# alsa-lib is loaded only where a configuration of the user's (or /etc/asound.conf) can decide.
run not-loaded "$thinkbook" LD_LIBRARY_PATH="$aborting"
expect not-loaded "$lowest" "" 0
mkdir -p "$work/homes/loaded" && echo 'defaults.pcm.card 1' >"$work/homes/loaded/.asoundrc"
run loaded "$thinkbook" HOME="$work/homes/loaded" LD_LIBRARY_PATH="$aborting"
[ "$status" -ne 0 ] || fail "loaded: the aborting alsa-lib was not loaded where a configuration is"

[ "$failures" -eq 0 ] && echo "every configuration gave the report of the card ALSA plays to"
exit $((failures > 0))
