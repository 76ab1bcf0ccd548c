#!/usr/bin/env bash
# report_under_wine.sh WINE_RUN STATE_DIR EXE: whole runs of jackreport.exe under Wine, with the
# sound devices that Wine sees chosen through a private HOME's .asoundrc.
set -u
wine_run=$1
state=$2
exe=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both streams are in text mode, so their lines end in CR LF.
# run NAME HOME [ARG...]: leaves the standard output in $work/NAME.out, the program's own messages
# (not those of Wine's sound library) in $work/NAME.err, the exit status in $status.
run() {
  local name=$1 home=$2
  shift 2
  WINE_RUN_HOME=$home "$wine_run" "$state" "$exe" "$@" >"$work/$name.out" 2>"$work/$name.all"
  status=$?
  grep -av "^ALSA lib " "$work/$name.all" >"$work/$name.err"
}
expect() {  # expect NAME EXPECTED_OUT EXPECTED_ERR EXPECTED_STATUS
  local name=$1
  if ! cmp -s "$work/$name.out" <(printf '%b' "$2"); then
    echo "FAIL $name: standard output"; od -c "$work/$name.out" | head; failures=$((failures + 1))
  fi
  if ! cmp -s "$work/$name.err" <(printf '%s\r\n' "$3"); then
    echo "FAIL $name: messages"; cat "$work/$name.err"; failures=$((failures + 1))
  fi
  if [ "$status" -ne "$4" ]; then
    echo "FAIL $name: exit status $status, not $4"; failures=$((failures + 1))
  fi
}

if grep -qE '^ *[0-9]+ \[' /proc/asound/cards 2>/dev/null; then
  echo "SKIP no-device case: this machine has a sound card"
else
  mkdir -p "$work/no-device"
  run no-device "$work/no-device"
  expect no-device "" "jackreport: no default audio output device (0x80070490)" 1
fi

# ALSA's null device as the default: Wine offers an endpoint, but no device topology for it.
mkdir -p "$work/null-device"
echo 'pcm.!default { type null }' >"$work/null-device/.asoundrc"
null_message="jackreport: the audio output device has no device topology (0x80004002)"
run null-device "$work/null-device"
expect null-device '[Device Tolopoly API]\r\n' "$null_message" 1

run null-device-arguments "$work/null-device" /? --help -x "two words" 
expect null-device-arguments '[Device Tolopoly API]\r\n' "$null_message" 1

exit $((failures > 0))
