#!/usr/bin/env bash
# report_on_private_proc.sh JACKREPORT FIXTURES [asan]: whole runs of the native jackreport
# against the trees in FIXTURES, each laid out as /proc/asound in a private /proc
# (private_proc.sh). With "asan", the program is built with AddressSanitizer, which must see its
# options there too.
set -u
jackreport=$1
fixtures=$2
sanitizer=${3:-}
. "$(dirname "$0")/private_proc.sh"

run desktop "$fixtures/desktop"
expect desktop "$desktop_report" "" 0
run arguments "$fixtures/desktop" -- /? --help -x "two words"
expect arguments "$desktop_report" "" 0

run first-card "$fixtures/laptop-and-hdmi"
expect first-card "$hdmi_report" "" 0
run card-by-number "$fixtures/laptop-and-hdmi" ALSA_CARD=1
expect card-by-number "$laptop_report" "" 0
run card-by-id "$fixtures/laptop-and-hdmi" ALSA_CARD=PCH
expect card-by-id "$laptop_report" "" 0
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
    fail "sanitizer-options: AddressSanitizer did not read its options"
fi

[ "$failures" -eq 0 ] && echo "all runs gave the expected report"
exit $((failures > 0))
