#!/usr/bin/env bash
# run_fuzz_target.sh TARGET OPTION... FOUND CORPUS...: runs the fuzz target with its options, writing
# what it finds to FOUND and starting from the CORPUS folders that are there (the real machines'
# are laid out only where their reports are).
set -eu
target=$1
shift
arguments=()
for argument in "$@"; do
  case $argument in
    -*) arguments+=("$argument") ;;
    *) [ -d "$argument" ] && arguments+=("$argument") || echo "no inputs in $argument: not there" ;;
  esac
done
exec "$target" "${arguments[@]}"
