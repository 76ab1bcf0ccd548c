#!/usr/bin/env bash
# report_on_private_proc.sh JACKREPORT FIXTURES: whole runs of the native jackreport against the
# trees in FIXTURES, each laid out as /proc/asound in a private /proc. The program takes no input,
# so a mount namespace of its own, with a tmpfs over /proc, is how it is shown another machine.
# Needs root (or the right to make mount namespaces); exits 77, skipped, otherwise.
set -u
jackreport=$1
fixtures=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! unshare -m --propagation private true 2>/dev/null; then
  echo "SKIP: making a private /proc needs root (unshare -m)"
  exit 77
fi

# run NAME TREE [VAR=VALUE...] [-- ARG...]: runs the program with TREE as /proc/asound (none for
# an empty TREE) and the environment given; output in $work/NAME.out and .err, status in $status.
run() {
  local name=$1 tree=$2
  shift 2
  local -a variables=() arguments=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do variables+=("$1"); shift; done
  [ "${1:-}" = "--" ] && { shift; arguments=("$@"); }
  unshare -m --propagation private bash -c '
    tree=$1 program=$2 output=$3; shift 3
    mount -t tmpfs none /proc || exit 99
    if [ -n "$tree" ]; then mkdir /proc/asound && cp -R "$tree"/. /proc/asound/ || exit 99; fi
    exec env -u ALSA_CARD "$@" >"$output"' \
    run "$tree" "$jackreport" "${output:-$work/$name.out}" "${variables[@]}" "$jackreport" \
    "${arguments[@]}" 2>"$work/$name.err"
  status=$?
}
expect() {  # expect NAME EXPECTED_OUT EXPECTED_ERR EXPECTED_STATUS
  local name=$1
  if [ "$status" -eq 99 ]; then
    echo "FAIL $name: could not lay out the private /proc"; failures=$((failures + 1)); return
  fi
  [ -n "${output:-}" ] || cmp -s "$work/$name.out" <(printf '%s' "$2") ||
    { echo "FAIL $name: standard output"; diff <(printf '%s' "$2") "$work/$name.out"; failures=$((failures + 1)); }
  cmp -s "$work/$name.err" <(printf '%s' "$3") ||
    { echo "FAIL $name: messages"; cat "$work/$name.err"; failures=$((failures + 1)); }
  [ "$status" -eq "$4" ] ||
    { echo "FAIL $name: exit status $status, not $4"; failures=$((failures + 1)); }
}

header='[Device Tolopoly API]
'
desktop="$header"'rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0xFFA500 )
  FRONT_CENTER LOW_FREQUENCY 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  BACK_LEFT BACK_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x808080 )
  
'
hdmi="$header"'HDMI connector  Generic degital connector : Color( 0x000000 )
  
'
laptop="$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
front-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
no_default='jackreport: no default audio output device (0x80070490)
'

run desktop "$fixtures/desktop"
expect desktop "$desktop" "" 0
run arguments "$fixtures/desktop" -- /? --help -x "two words"
expect arguments "$desktop" "" 0

run first-card "$fixtures/laptop-and-hdmi"
expect first-card "$hdmi" "" 0
run card-by-number "$fixtures/laptop-and-hdmi" ALSA_CARD=1
expect card-by-number "$laptop" "" 0
run card-by-id "$fixtures/laptop-and-hdmi" ALSA_CARD=PCH
expect card-by-id "$laptop" "" 0
run card-missing "$fixtures/laptop-and-hdmi" ALSA_CARD=5
expect card-missing "" "$no_default" 1

run usb-only "$fixtures/usb-only"
expect usb-only "$header" "" 0
run capture-only "$fixtures/capture-only"
expect capture-only "" "$no_default" 1
run no-cards "$fixtures/no-cards"
expect no-cards "" "$no_default" 1
run no-asound ""
expect no-asound "" "$no_default" 1

# A report that cannot be written is a failure, not a success with the report lost.
output=/dev/full run full-disk "$fixtures/desktop"
output=/dev/full expect full-disk "" 'jackreport: cannot write the report (0x8007001D)
' 1

[ "$failures" -eq 0 ] && echo "all runs gave the expected report"
exit $((failures > 0))
