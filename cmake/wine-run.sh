#!/usr/bin/env bash
# wine-run.sh STATE_DIR PROGRAM [ARG...]: runs a Windows program under Wine, quietly, with a
# prefix of its own in STATE_DIR. HOME is STATE_DIR/home. ALSA, and so Wine's sound driver,
# reads no configuration but WINE_RUN_ALSA_CONFIG, a file that chooses the sound devices Wine
# sees (none when it is not given): never the machine's /etc/alsa or /usr/share/alsa, nor a
# home's .asoundrc, so what Wine sees does not depend on how the machine is set up.
# WINE_RUN_TOOL runs another of Wine's commands (wineserver, say) in the same setting.
set -eu
mkdir -p "$1"
state=$(cd "$1" && pwd)  # Wine takes its prefix by an absolute path only
shift
mkdir -p "$state/home"
alsa_config=${WINE_RUN_ALSA_CONFIG:-$state/no-sound-devices.conf}
[ -e "$alsa_config" ] || : >"$alsa_config"
export WINEPREFIX="$state/prefix" HOME="$state/home" WINEDEBUG=-all ALSA_CONFIG_PATH="$alsa_config"
# No prompts for the .NET and HTML run-times, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec "${WINE_RUN_TOOL:-wine}" "$@"
