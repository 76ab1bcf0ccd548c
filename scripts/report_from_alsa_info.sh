#!/usr/bin/env bash
# Prints the report jackreport gives on the machine that an alsa-info report describes; see
# `usage` below. The report is laid out as /proc/asound in a temporary folder, which a private
# mount namespace shows the program in place of this machine's own.
set -u

usage() {
  cat <<'EOF'
Usage: scripts/report_from_alsa_info.sh REPORT

Prints what jackreport reports on the machine that REPORT describes: the output
of alsa-info (or a bare /proc/asound/cardN/codec#A file) from any Linux machine;
REPORT - reads it from standard input, and a report pasted with every line
indented (as forums and mail quote it) is read as the report itself. Ends with
jackreport's own exit status. On standard error it then says which card it
described (its number and id, and its first playback device), and names every
other card that can play with the ALSA_CARD=N that picks it.

It builds the release jackreport, lays REPORT out as that machine's
/proc/asound (and, where REPORT holds them, its kernel's records of the codecs'
pins as /sys/class/sound) in a temporary folder, and runs the program in a
mount namespace of its own, where that folder stands in for this machine's
/proc and /sys. It runs as
root, or as an ordinary user where the system allows unprivileged user
namespaces (Debian does).

No sound server is asked, and neither this machine's ALSA configuration nor
yours is read. Where REPORT holds that machine's own (alsa-info's "System wide
config file (/etc/asound.conf)" and "User specific config file (~/.asoundrc)"),
the default output follows from them, card and device, as it would there; one
that names a library, a hook or another file is not used (it would load code
or read files of this machine's), and the script says so. alsa-lib reads them
in a child process of the program's own, ended after half a second and bounded
in memory, files and processes, so no file holds the run up. Otherwise the
default is the lowest-numbered card that can play, as on a machine without a
server or a configuration. ALSA_CARD picks another card, as on a live machine:

  ALSA_CARD=1 scripts/report_from_alsa_info.sh alsa-info.txt

Exit status 2: REPORT is no alsa-info report (it holds no card list and no
codec information), or the namespace could not be made. A machine whose cards
hold no HD-Audio codec (a SoundWire laptop's) is laid out like any other.
EOF
}

case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
esac
if [ $# -ne 1 ]; then
  usage >&2
  exit 2
fi
report=$1
name=report_from_alsa_info.sh
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# What the run needs of the system: Python for the layout, unshare for the namespace.
for command in python3 unshare; do
  command -v "$command" >/dev/null || {
    echo "$name: needs $command (Debian: apt-get install python3 util-linux)" >&2
    exit 2
  }
done

# An unprivileged user maps themselves to root in a user namespace of their own, which is what
# lets them mount there; root needs the mount namespace alone.
if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --mount --propagation private)
else
  namespace=(unshare --user --map-root-user --mount --propagation private)
fi
if ! "${namespace[@]}" true 2>/dev/null; then
  echo "$name: this system lets no ordinary user make a namespace of their own; run it as root" >&2
  exit 2
fi

# The program: the one JACKREPORT names, else the release build, made afresh.
jackreport=${JACKREPORT:-}
if [ -z "$jackreport" ]; then
  . "$source_dir/scripts/prerequisites.sh"
  require_build_packages || exit 2
  (cd "$source_dir" && cmake --preset release >/dev/null &&
    cmake --build --preset release --parallel >/dev/null) || exit 2
  jackreport=$source_dir/build/release/jackreport
fi

# The temporary folder goes however the run ends: done, failed, or stopped with Ctrl-C.
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The report from standard input is kept, so that it can be read as a file.
if [ "$report" = - ]; then
  cat >"$work/report" || exit 2
  report=$work/report
fi
python3 "$source_dir/scripts/alsa_info_to_asound.py" "$report" "$work/asound" "$work/sound" \
  "$work/configuration" || exit 2

# In the namespace: a tmpfs over /proc holding the laid-out tree alone, one over /sys holding
# the report's record of its codecs' pins as /sys/class/sound (that machine's kernel's pins, not
# this one's; none when the report has no such section), an empty /dev/snd (the jacks of this
# machine's cards say nothing of that machine's: its report is described with nothing plugged
# in), and the program run without a sound server of the caller's, and without this machine's
# ALSA configuration or the caller's: their default card says nothing of that machine's, and a
# home of the run's own keeps anything from being written into the caller's. That machine's own
# configuration stands in that home, where alsa-lib reads it in the same order: its
# /etc/asound.conf as ~/.asoundrc, then its ~/.asoundrc as ~/.config/alsa/asoundrc.
mkdir -p "$work/home/.config/alsa"
configured=
if [ -e "$work/configuration/asound.conf" ]; then
  cp "$work/configuration/asound.conf" "$work/home/.asoundrc"
  configured="its /etc/asound.conf"
fi
if [ -e "$work/configuration/asoundrc" ]; then
  cp "$work/configuration/asoundrc" "$work/home/.config/alsa/asoundrc"
  configured="${configured:+$configured and }its ~/.asoundrc"
fi
"${namespace[@]}" sh -c '
  mount -t tmpfs jackreport-proc /proc && mkdir /proc/asound && cp -R "$1"/. /proc/asound/ &&
    mount -t tmpfs jackreport-sys /sys && mkdir -p /sys/class/sound &&
    cp -R "$2"/. /sys/class/sound/ &&
    { [ ! -d /dev/snd ] || mount -t tmpfs jackreport-dev /dev/snd; } &&
    { [ ! -d /etc/alsa ] || mount -t tmpfs jackreport-alsa /etc/alsa; } &&
    { [ ! -e /etc/asound.conf ] || mount --bind /dev/null /etc/asound.conf; } || {
    echo "'"$name"': cannot lay out the private /proc" >&2
    exit 2
  }
  home=$3
  shift 3
  exec env -u PULSE_SERVER -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u ALSA_CONFIG_PATH -u ALSA_PCM_CARD \
    HOME="$home" "$@"' sh "$work/asound" "$work/sound" "$work/home" "$jackreport"
status=$?

# Which card was described, as the program chooses it without a server: the one ALSA_CARD names
# (one or two digits are its number, anything else its id), else the lowest that can play. None
# where the program found none; its own message says so. Where the report's configuration chose,
# only alsa-lib knows which; every card is named with the ALSA_CARD that picks it.
playing=$(python3 "$source_dir/scripts/alsa_info_to_asound.py" --playing "$work/asound") || exit 2
if [ -n "$configured" ] && [ -z "${ALSA_CARD:-}" ]; then
  echo "$name: the default output is the one the report's ALSA configuration makes it ($configured)" >&2
  while IFS=$'\t' read -r number id device pcm_id; do
    echo "$name: ALSA_CARD=$number describes card $number ($id), device $device ($pcm_id)" >&2
  done <<<"$playing"
  exit "$status"
fi
described=
while IFS=$'\t' read -r number id device pcm_id; do
  if [ -n "${ALSA_CARD:-}" ]; then
    if [[ $ALSA_CARD =~ ^[0-9]{1,2}$ ]]; then [ "$number" -eq "$((10#$ALSA_CARD))" ]; else [ "$id" = "$ALSA_CARD" ]; fi ||
      continue
  fi
  described=$number
  echo "$name: described card $number ($id), whose first playback device is $device ($pcm_id)" >&2
  break
done <<<"$playing"
if [ -n "$described" ]; then
  while IFS=$'\t' read -r number id device pcm_id; do
    [ "$number" = "$described" ] ||
      echo "$name: ALSA_CARD=$number describes card $number ($id), device $device ($pcm_id)" >&2
  done <<<"$playing"
fi
exit "$status"
