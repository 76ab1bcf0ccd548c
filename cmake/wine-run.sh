#!/usr/bin/env bash
# wine-run.sh STATE_DIR PROGRAM [ARG...]: runs a Windows program under Wine, quietly, with a
# prefix of its own in STATE_DIR. HOME is STATE_DIR/home unless WINE_RUN_HOME names another;
# an .asoundrc there chooses the sound devices Wine sees. WINE_RUN_TOOL runs another of Wine's
# commands (wineserver, say) in the same setting.
set -eu
mkdir -p "$1"
state=$(cd "$1" && pwd)  # Wine takes its prefix by an absolute path only
shift
home=${WINE_RUN_HOME:-$state/home}
mkdir -p "$home"
export WINEPREFIX="$state/prefix" HOME="$home" WINEDEBUG=-all
# No prompts for the .NET and HTML run-times, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec "${WINE_RUN_TOOL:-wine}" "$@"
