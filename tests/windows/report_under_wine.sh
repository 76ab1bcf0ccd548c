#!/usr/bin/env bash
# report_under_wine.sh WINE_RUN STATE_DIR EXE: whole runs of jackreport.exe under Wine, with the
# sound devices that Wine sees chosen by an ALSA configuration of the test's own.
set -u
wine_run=$1
state=$2
exe=$3
. "$(dirname "$0")/wine_runs.sh"

header='[Device Tolopoly API]
'
if grep -qE '^ *[0-9]+ \[' /proc/asound/cards 2>/dev/null; then
  echo "SKIP no-device case: this machine has a sound card"
else
  : >"$work/no-device.conf"
  run no-device WINE_RUN_ALSA_CONFIG="$work/no-device.conf"
  expect no-device "" 'jackreport: no default audio output device (0x80070490)
' 1
fi

# ALSA's null device as the default: Wine offers an endpoint, but no device topology for it.
echo 'pcm.!default { type null }' >"$work/null-device.conf"
null_message='jackreport: the audio output device has no device topology (0x80004002)
'
run null-device WINE_RUN_ALSA_CONFIG="$work/null-device.conf"
expect null-device "$header" "$null_message" 1

run null-device-arguments WINE_RUN_ALSA_CONFIG="$work/null-device.conf" -- /? --help -x "two words"
expect null-device-arguments "$header" "$null_message" 1

exit $((failures > 0))
