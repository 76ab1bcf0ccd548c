#!/usr/bin/env bash
# report_with_fake_libpulse.sh JACKREPORT LIBRARY_FOLDER MACHINES: whole runs of the program on a
# real machine's tree (in a private /proc, private_proc.sh) whose default sink is given by the
# stand-in for libpulse in LIBRARY_FOLDER (fake_libpulse.cpp): the active ports no real server
# gives, an older library whose port records end before their type, and filters in front of the
# card's sink in hostile graphs. Each must give the report its port's kind gives (the header
# alone where the graph leads to no one card), and none may crash, hang or read past the
# library's record. A card's sink as the default asks for no list: the stand-in aborts if it is.
set -u
jackreport=$1
library=$2
machines=$3
. "$(dirname "$0")/private_proc.sh"
yoga=$machines/alc298-kbl-hdmi-legacy--lenovo-yoga-c930-13ikb
[ -d "$yoga" ] || { echo "SKIP: real machines' reports are not there"; exit 77; }

# The Yoga C930's speaker (association 4), and its headphone jack on the right (association 1).
speaker_report="$header"'  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'
headphones_report="$header"'Right-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
'

# fake_run NAME REPORT [VAR=VALUE...]: the program with the stand-in as its libpulse, the sink on
# card 0, device 0.
fake_run() {
  local name=$1 report=$2
  shift 2
  run "$name" "$yoga" PULSE_SERVER=unix:/nonexistent LD_LIBRARY_PATH="$library" \
    FAKE_PULSE_CARD=0 FAKE_PULSE_DEVICE=0 "$@"
  expect "$name" "$report" "" 0
}

long_name=$(printf 'x%.0s' $(seq 65536))headphones
fake_run headphones-by-type "$headphones_report" FAKE_PULSE_PORT=analog-output FAKE_PULSE_PORT_TYPE=3
fake_run speaker-by-type "$speaker_report" FAKE_PULSE_PORT=analog-output-headphones FAKE_PULSE_PORT_TYPE=2
fake_run unknown-type "$headphones_report" FAKE_PULSE_PORT='[Out] Headphones' FAKE_PULSE_PORT_TYPE=77
fake_run long-name "$headphones_report" FAKE_PULSE_PORT="$long_name"
fake_run control-bytes "$speaker_report" FAKE_PULSE_PORT=$'\x01\x02\x1b[2J\x7f\t\r'
fake_run empty-name "$speaker_report" FAKE_PULSE_PORT=
fake_run no-active-port "$speaker_report"
# Libraries before 14.0 have no type: the name alone decides, and the record is not read past.
fake_run old-library-headphones "$headphones_report" FAKE_PULSE_VERSION=13.99.1 \
  FAKE_PULSE_PORT=analog-output-headphones
fake_run old-library-no-kind "$speaker_report" FAKE_PULSE_VERSION=13.0 FAKE_PULSE_PORT=analog-output
# A default sink that is no card's, in front of the card's sink (FAKE_PULSE_GRAPH): followed to
# the card's sink and its port, or, where the graph leads nowhere or everywhere, the header alone.
fake_run remap-to-headphones "$headphones_report" FAKE_PULSE_GRAPH=remap \
  FAKE_PULSE_PORT=analog-output-headphones FAKE_PULSE_PORT_TYPE=3
fake_run remap-old-library "$headphones_report" FAKE_PULSE_GRAPH=remap FAKE_PULSE_VERSION=13.0 \
  FAKE_PULSE_PORT=analog-output-headphones
fake_run many-inputs "$speaker_report" FAKE_PULSE_GRAPH=many-inputs
fake_run long-values "$speaker_report" FAKE_PULSE_GRAPH=long-values
for graph in self-master mutual-masters missing-master three-sinks list-errors no-lists; do
  fake_run "$graph" "$header" FAKE_PULSE_GRAPH=$graph
done
# A server that goes silent or breaks off before the lists come has not answered: the report is
# the one without a server (the lowest card, nothing plugged in), not the filter's header alone.
for graph in silent breaks-off; do
  fake_run "$graph" "$speaker_report" FAKE_PULSE_GRAPH=$graph
done
# The stand-in is what answered: without the card, the sink is no ALSA card's.
run not-alsa "$yoga" PULSE_SERVER=unix:/nonexistent LD_LIBRARY_PATH="$library"
expect not-alsa "$header" "" 0

[ "$failures" -eq 0 ] && echo "every port gave its kind's report"
exit $((failures > 0))
