#!/usr/bin/env bash
# check_report_from_alsa_info.sh JACKREPORT MACHINES: scripts/report_from_alsa_info.sh run on
# real machines' alsa-info reports, read from MACHINES (the folder beside the project), gives the
# reports JACKREPORT gives on the same machines laid out as /proc/asound (private_proc.sh), as
# root and as an ordinary user; a report without codecs is one message and status 2; and its
# temporary folder goes, also when it fails or is stopped with Ctrl-C. Needs root, and the
# reports; skipped (77) otherwise.
set -u
jackreport=$1
machines=$2
. "$(dirname "$0")/private_proc.sh"
acer_source=$machines/hda-codecs/alc888-acer-aspire-5739g
thinkpad_source=$machines/modern-machines/alc257-sof--lenovo-thinkpad-t14s-gen2i
# A fragment: `aplay -l` pasted alone, without the report's sections.
aplay_source=$machines/modern-machines/sof-soundwire-lnl--lenovo-yoga-slim-7-14ill10
# A report with the kernel's record of its pins: a speaker pin the driver made, both retasked.
pavilion_source=$machines/modern-machines/alc295-kbl-hdmi-legacy--hp-pavilion-x360-14-cd0xxx
for report in "$acer_source" "$thinkpad_source" "$aplay_source" "$pavilion_source"; do
  [ -f "$report" ] || { echo "SKIP: $report is not there (real machines' reports)"; exit 77; }
done
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# The script and the program where any user can read them, and a folder of temporary folders
# for each user, which must be empty after every run.
mkdir -p "$work/shown/scripts" "$work/shown/tmp-root" "$work/shown/tmp-user"
cp "$source_dir/scripts/report_from_alsa_info.sh" "$source_dir/scripts/alsa_info_to_asound.py" \
  "$work/shown/scripts/"
cp "$jackreport" "$work/shown/jackreport"
cp "$acer_source" "$thinkpad_source" "$aplay_source" "$pavilion_source" "$work/shown/"
mkdir -p "$work/shown/caller-home"
printf 'defaults.pcm.card 1\ndefaults.ctl.card 1\n' >"$work/shown/caller-home/.asoundrc"
chmod 755 "$work" "$work/shown"
chmod -R a+rX "$work/shown"
chown nobody "$work/shown/tmp-user"
script=$work/shown/scripts/report_from_alsa_info.sh

# script_run NAME AS [VAR=VALUE...] -- REPORT: the script, as root or as "user" (nobody), its
# input from the file $input (none when unset), its output in $work/NAME.out and .err, what it
# tells of the cards in $work/NAME.told, its status in $status.
script_run() {
  local name=$1 as=$2
  shift 2
  local -a variables=()
  while [ "$1" != "--" ]; do variables+=("$1"); shift; done
  local -a user=()
  [ "$as" = user ] && user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  "${user[@]}" env -u ALSA_CARD TMPDIR="$work/shown/tmp-$as" JACKREPORT="$work/shown/jackreport" \
    "${variables[@]}" bash "$script" "$2" <"${input:-/dev/null}" >"$work/$name.out" 2>"$work/$name.all-err"
  status=$?
  # What the script tells of the cards, after the program's own messages, apart from them.
  grep -v '^report_from_alsa_info\.sh: ' "$work/$name.all-err" >"$work/$name.err"
  grep '^report_from_alsa_info\.sh: ' "$work/$name.all-err" >"$work/$name.told"
  [ -z "$(ls -A "$work/shown/tmp-$as")" ] || fail "$name: left $(ls "$work/shown/tmp-$as")"
}

# same_as_program NAME AS [VAR=VALUE...] -- REPORT: the script's report is the program's on the
# report's machine, laid out by hand with its kernel's record of the pins.
same_as_program() {
  local name=$1 report=${*: -1}
  mkdir -p "$work/$name.tree"
  python3 "$source_dir/scripts/alsa_info_to_asound.py" "$report" "$work/$name.tree" "$work/$name.sound"
  local -a variables=("${@:3:$#-4}")
  sound_class="$work/$name.sound" run "$name.program" "$work/$name.tree" "${variables[@]}"
  local program_status=$status
  script_run "$@"
  local stream
  for stream in out err; do
    cmp -s "$work/$name.$stream" "$work/$name.program.$stream" ||
      { fail "$name: not the program's standard $stream"; diff "$work/$name.program.$stream" "$work/$name.$stream"; }
  done
  [ "$status" -eq "$program_status" ] || fail "$name: exit status $status, not the program's $program_status"
}

# told NAME TEXT: what the script told of the cards, without its name in front of each line.
told() {
  local said
  said=$(sed 's/^report_from_alsa_info\.sh: //' "$work/$1.told")
  [ "$said" = "$2" ] || { fail "$1: told"; printf '%s\n--- not\n%s\n' "$said" "$2"; }
}

acer=$work/shown/${acer_source##*/}
thinkpad=$work/shown/${thinkpad_source##*/}
aplay_only=$work/shown/${aplay_source##*/}
pavilion=$work/shown/${pavilion_source##*/}
# The Acer laptop's three internal speakers and headphone jack (as the README shows them), and
# the SOF ThinkPad's analog output.
acer_report="$header"'ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  FRONT_CENTER LOW_FREQUENCY 
ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  BACK_LEFT BACK_RIGHT 
Left-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
thinkpad_report="$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
Right-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'

# Made-up reports: a SoundWire laptop's card, which has no HD-Audio codec, and a desktop's whose
# card, codec address and device numbers run to hundreds and thousands of digits, beside sound
# ones.
soundwire_only=$work/shown/soundwire-only
cat >"$soundwire_only" <<'REPORT'
!!Soundcards recognised by ALSA
!!-----------------------------

 0 [sofsoundwire   ]: sof-soundwire - sof-soundwire
                      Made-up SoundWire laptop

!!Aplay/Arecord output
!!--------------------

**** List of PLAYBACK Hardware Devices ****
card 0: sofsoundwire [sof-soundwire], device 0: Jack Out (*) []
card 0: sofsoundwire [sof-soundwire], device 2: Speaker (*) []
REPORT
huge_numbers=$work/shown/huge-numbers
huge=$(printf '9%.0s' $(seq 400))
{
  printf '!!Soundcards recognised by ALSA\n!!---\n\n'
  printf ' 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      Made up\n'
  printf ' %s [Other          ]: HDA-Intel - HDA Other\n                      Made up\n' "$(printf '7%.0s' $(seq 5000))"
  printf '\n!!HDA-Intel Codec information\n!!---\n\n'
  printf 'Codec: Made up far away\nAddress: %s\nNode 0x14 [Pin Complex] wcaps 0x400581: Stereo\n' "$huge"
  printf '  Pin Default 0x90170110: [Fixed] Speaker at Int N/A\n'
  printf 'Codec: Made up\nAddress: 0\nNode 0x14 [Pin Complex] wcaps 0x400581: Stereo\n'
  printf '  Pin Default 0x01014010: [Jack] Line Out at Ext Rear\n'
  printf '\n!!Aplay/Arecord output\n!!---\n\n**** List of PLAYBACK Hardware Devices ****\n'
  printf 'card 0: PCH [HDA Intel PCH], device 0: Made up Analog [Made up Analog]\n'
  printf 'card 0: PCH [HDA Intel PCH], device %s: Made up HDMI [Made up HDMI]\n' "$huge"
} >"$huge_numbers"
# The Acer's report holds its machine's /etc/asound.conf, which makes PulseAudio's plugin the
# default: without a server, the lowest card. In its place, as alsa-info copies them: a
# system-wide file naming card 1; the user's naming card 0 after it; one that would load files.
configured_acer() {  # configured_acer NAME SYSTEM_TEXT [USER_TEXT]
  { awk '/^!!ALSA configuration files/ { skip = 1 } /^!!Aplay\/Arecord output/ { skip = 0 }
      !skip' "$acer_source"
    printf '\n!!ALSA configuration files\n!!------------------------\n\n'
    printf '!!System wide config file (/etc/asound.conf)\n\n%s\n\n' "$2"
    [ $# -lt 3 ] || printf '!!User specific config file (~/.asoundrc)\n\n%s\n\n' "$3"
  } >"$work/shown/$1"
  chmod a+r "$work/shown/$1"
}
configured_acer acer-configured $'# made up\ndefaults.pcm.card 1\ndefaults.ctl.card 1'
configured_acer acer-user-configured 'defaults.pcm.card 1' 'defaults.pcm.card 0'
configured_acer acer-loading $'@hooks [ { func load files [ "/etc/passwd" ] } ]\ndefaults.pcm.card 1'
configured_told="the default output is the one the report's ALSA configuration makes it (its /etc/asound.conf)
ALSA_CARD=0 describes card 0 (Intel), device 0 (ALC888 Analog)
ALSA_CARD=1 describes card 1 (NVidia), device 3 (HDMI 0)"
chmod a+r "$soundwire_only" "$huge_numbers"
line_out_report="$header"'rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
'

users=(root)
if setpriv --reuid=nobody --regid=nogroup --clear-groups \
  unshare --user --map-root-user --mount true 2>/dev/null; then
  users+=(user)
else
  echo "SKIP the ordinary user's runs: this system forbids unprivileged user namespaces"
fi
for as in "${users[@]}"; do
  same_as_program "acer-$as" "$as" -- "$acer"
  expect "acer-$as" "$acer_report" "" 0
  told "acer-$as" "$configured_told"
  same_as_program "acer-hdmi-card-$as" "$as" ALSA_CARD=1 -- "$acer"
  expect "acer-hdmi-card-$as" "$hdmi_report" "" 0
  told "acer-hdmi-card-$as" "described card 1 (NVidia), whose first playback device is 3 (HDMI 0)
ALSA_CARD=0 describes card 0 (Intel), device 0 (ALC888 Analog)"
  # The report from standard input, and pasted with every line indented, is the same report.
  for indent in "" "    " $'\t'; do
    sed "s/^/$indent/" "$acer" >"$work/pasted"
    input=$work/pasted script_run "acer-pasted-$as" "$as" ALSA_CARD=NVidia -- -
    expect "acer-pasted-$as" "$hdmi_report" "" 0
    cmp -s "$work/acer-pasted-$as.told" "$work/acer-hdmi-card-$as.told" ||
      fail "acer-pasted-$as (indented by '$indent'): told $(cat "$work/acer-pasted-$as.told")"
  done
  same_as_program "thinkpad-$as" "$as" -- "$thinkpad"
  expect "thinkpad-$as" "$thinkpad_report" "" 0
  # The two speakers its kernel plays, not the one its codec file's registers show.
  same_as_program "pavilion-$as" "$as" -- "$pavilion"
  expect "pavilion-$as" "$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
  Generic analog connector : Color( 0x000000 )
  FRONT_CENTER LOW_FREQUENCY 
' "" 0
  # A caller's ALSA configuration is this machine's, not that one's: it changes nothing, and
  # nothing is written into the caller's home.
  script_run "caller-asoundrc-$as" "$as" HOME="$work/shown/caller-home" -- "$acer"
  expect "caller-asoundrc-$as" "$acer_report" "" 0
  [ "$(ls -A "$work/shown/caller-home")" = .asoundrc ] ||
    fail "caller-asoundrc-$as: the caller's home now holds $(ls -A "$work/shown/caller-home")"
  # That machine's own configuration is followed; one that would load files is not used.
  script_run "acer-configured-$as" "$as" -- "$work/shown/acer-configured"
  expect "acer-configured-$as" "$hdmi_report" "" 0
  told "acer-configured-$as" "$configured_told"
  script_run "acer-user-configured-$as" "$as" -- "$work/shown/acer-user-configured"
  expect "acer-user-configured-$as" "$acer_report" "" 0
  script_run "acer-loading-$as" "$as" -- "$work/shown/acer-loading"
  expect "acer-loading-$as" "$acer_report" "alsa_info_to_asound.py: the report's asound.conf is \
not used: it names a library, a hook or another file, which would load code or read files of \
this machine's
" 0
  same_as_program "no-such-card-$as" "$as" ALSA_CARD=7 -- "$acer"
  expect "no-such-card-$as" "" "$no_default" 1
  told "no-such-card-$as" ""

  # A machine whose card holds no HD-Audio codec is a machine like any other.
  same_as_program "soundwire-only-$as" "$as" -- "$soundwire_only"
  expect "soundwire-only-$as" "$header" "" 0
  # `aplay -l` alone names the cards: a SoundWire laptop's, with no HD-Audio codec.
  same_as_program "aplay-only-$as" "$as" -- "$aplay_only"
  expect "aplay-only-$as" "$header" "" 0
  # Numbers beyond the kernel's make their lines count as none.
  same_as_program "huge-numbers-$as" "$as" -- "$huge_numbers"
  expect "huge-numbers-$as" "$line_out_report" "" 0

  # No card and no codec in it: one line, status 2, and nothing run.
  script_run "no-codec-$as" "$as" -- "$work/shown/scripts/report_from_alsa_info.sh"
  expect "no-codec-$as" "" "alsa_info_to_asound.py: $work/shown/scripts/report_from_alsa_info.sh \
holds no sound card and no HD-Audio codec information: not an alsa-info report
" 2
done

# Ctrl-C while the report is being read (from a pipe that nobody writes): the script and what it
# runs stop, and the temporary folder goes.
mkfifo "$work/shown/never-written"
set -m
env TMPDIR="$work/shown/tmp-root" JACKREPORT="$work/shown/jackreport" \
  bash "$script" "$work/shown/never-written" >"$work/ctrl-c.out" 2>"$work/ctrl-c.err" &
pid=$!
set +m
for _ in $(seq 100); do
  [ -n "$(ls -A "$work/shown/tmp-root")" ] && break
  sleep 0.05
done
[ -n "$(ls -A "$work/shown/tmp-root")" ] || fail "ctrl-c: no temporary folder was made"
kill -INT -- "-$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || fail "ctrl-c: exit status $status, not 130"
[ -s "$work/ctrl-c.err" ] && { fail "ctrl-c: messages"; cat "$work/ctrl-c.err"; }
[ -z "$(ls -A "$work/shown/tmp-root")" ] || fail "ctrl-c: left $(ls "$work/shown/tmp-root")"

[ "$failures" -eq 0 ] && echo "the script gave the program's reports"
exit $((failures > 0))
