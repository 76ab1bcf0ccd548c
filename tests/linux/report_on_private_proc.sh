#!/usr/bin/env bash
# report_on_private_proc.sh JACKREPORT FIXTURES [asan]: whole runs of the native jackreport against the
# trees in FIXTURES, each laid out as /proc/asound in a private /proc. The program takes no input,
# so a mount namespace of its own, with a tmpfs over /proc, is how it is shown another machine.
# With "asan", the program is built with AddressSanitizer, which must see its options there too.
# Needs root (or the right to make mount namespaces); exits 77, skipped, otherwise.
set -u
jackreport=$1
fixtures=$2
sanitizer=${3:-}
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
  # The sanitizers' run-time reads the process's own /proc/self (and LeakSanitizer /proc/PID):
  # those stay real, from a procfs of the run's own, and the program keeps the shell's pid.
  unshare -m --propagation private bash -c '
    tree=$1 real_proc=$2 output=$3; shift 3
    mkdir -p "$real_proc" && mount -t proc proc "$real_proc" || exit 99
    mount -t tmpfs none /proc || exit 99
    ln -s "$real_proc/$$" /proc/self && ln -s "$real_proc/$$" "/proc/$$" || exit 99
    if [ -n "$tree" ]; then mkdir /proc/asound && cp -R "$tree"/. /proc/asound/ || exit 99; fi
    exec env -u ALSA_CARD "$@" >"$output"' \
    run "$tree" "$work/real-proc" "${output:-$work/$name.out}" "${variables[@]}" "$jackreport" \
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

# Without its /proc/self the sanitizers' run-time would ignore its options without a word.
if [ "$sanitizer" = asan ]; then
  run sanitizer-options "$fixtures/desktop" ASAN_OPTIONS=help=1
  grep -q "Available flags for AddressSanitizer" "$work/sanitizer-options.err" ||
    { echo "FAIL sanitizer-options: AddressSanitizer did not read its options"; failures=$((failures + 1)); }
fi

[ "$failures" -eq 0 ] && echo "all runs gave the expected report"
exit $((failures > 0))
