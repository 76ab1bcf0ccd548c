# Sourced by the whole-run tests: runs the native jackreport with a fixture tree laid out as
# /proc/asound in a private /proc. The program takes no input, so a mount namespace of its own,
# with a tmpfs over /proc, is how it is shown another machine. Needs root (or the right to make
# mount namespaces); a test that sources this exits 77, skipped, otherwise.
#
# The sourcing script sets `jackreport`; this sets `work` (removed at exit) and `failures`.
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"  # the runs' home: empty, so no ALSA configuration of the caller's is read

. "$(dirname "${BASH_SOURCE[0]}")/../private_namespace.sh"
require_private_mount_namespace

# run NAME TREE [VAR=VALUE...] [-- ARG...]: runs the program with TREE as /proc/asound (none for
# an empty TREE) and the environment given, where neither ALSA_CARD, a sound server nor an ALSA
# configuration of the caller's own is seen (HOME is an empty folder unless given); output in $work/NAME.out and .err, status in $status, seconds taken in
# $seconds. `output` names another file for the output; `sound_class` a folder shown as
# /sys/class/sound (the HD-Audio driver's record of each codec's pins; none by default, as
# this machine's is never seen); `prepare` is shell code run in the namespace first.
run() {
  local name=$1 tree=$2
  shift 2
  local -a variables=() arguments=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do variables+=("$1"); shift; done
  [ "${1:-}" = "--" ] && { shift; arguments=("$@"); }
  local started=$EPOCHREALTIME
  # The sanitizers' run-time reads the process's own /proc/self (and LeakSanitizer /proc/PID):
  # those stay real, from a procfs of the run's own, and the program keeps the shell's pid.
  unshare -m --propagation private bash -c '
    tree=$1 real_proc=$2 output=$3 prepare=$4 sound_class=$5 home=$6; shift 6
    mkdir -p "$real_proc" && mount -t proc proc "$real_proc" || exit 99
    mount -t tmpfs none /proc || exit 99
    ln -s "$real_proc/$$" /proc/self && ln -s "$real_proc/$$" "/proc/$$" || exit 99
    if [ -n "$tree" ]; then mkdir /proc/asound && cp -R "$tree"/. /proc/asound/ || exit 99; fi
    # No jack control of the cards of the machine the tests run on is seen.
    if [ -d /dev/snd ]; then mount -t tmpfs none /dev/snd || exit 99; fi
    # Nor the record its driver keeps of their codecs, nor its ALSA configuration.
    mount -t tmpfs none /sys && mkdir -p /sys/class/sound || exit 99
    if [ -d /etc/alsa ]; then mount -t tmpfs none /etc/alsa || exit 99; fi
    if [ -e /etc/asound.conf ]; then mount --bind /dev/null /etc/asound.conf || exit 99; fi
    if [ -n "$sound_class" ]; then cp -R "$sound_class"/. /sys/class/sound/ || exit 99; fi
    eval "$prepare" || exit 99
    exec env -u ALSA_CARD -u PULSE_SERVER -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME \
      -u ALSA_CONFIG_PATH -u ALSA_PCM_CARD HOME="$home" "$@" >"$output"' \
    run "$tree" "$work/real-proc" "${output:-$work/$name.out}" "${prepare:-}" "${sound_class:-}" \
    "$work/home" \
    "${variables[@]}" "$jackreport" "${arguments[@]}" 2>"$work/$name.err"
  status=$?
  seconds=$(awk "BEGIN { print $EPOCHREALTIME - $started }")
}

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

expect() {  # expect NAME EXPECTED_OUT EXPECTED_ERR EXPECTED_STATUS
  local name=$1
  if [ "$status" -eq 99 ]; then
    fail "$name: could not lay out the private /proc"
    return
  fi
  [ -n "${output:-}" ] || cmp -s "$work/$name.out" <(printf '%s' "$2") ||
    { fail "$name: standard output"; diff <(printf '%s' "$2") "$work/$name.out"; }
  cmp -s "$work/$name.err" <(printf '%s' "$3") || { fail "$name: messages"; cat "$work/$name.err"; }
  [ "$status" -eq "$4" ] || fail "$name: exit status $status, not $4"
}

# The reports of the fixture machines (tests/linux/asound).
header='[Device Tolopoly API]
'
desktop_report="$header"'rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0xFFA500 )
  FRONT_CENTER LOW_FREQUENCY 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  BACK_LEFT BACK_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x808080 )
  
'
hdmi_report="$header"'HDMI connector  Generic degital connector : Color( 0x000000 )
  
'
# The ports that the marked copies of the HDMI machines colour.
green_port_report="$header"'HDMI connector  Generic degital connector : Color( 0x00FF00 )
  
'
red_port_report="$header"'HDMI connector  Generic degital connector : Color( 0xFF0000 )
  
'
blue_port_report="$header"'HDMI connector  Generic degital connector : Color( 0x0000FF )
  
'
spdif_report="$header"'rear-mounted panel  RCA jack : Color( 0x000000 )
  
'
laptop_report="$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
front-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
no_default='jackreport: no default audio output device (0x80070490)
'
