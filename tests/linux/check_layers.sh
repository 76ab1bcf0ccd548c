#!/usr/bin/env bash
# check_layers.sh LAYER_FOLDER: every file of the Linux audio layer includes only headers of the
# folders its own may use (docs/layout.md), so that its dependencies run one way: facts <-
# parsers <- rules, parsers <- sources, and pipeline and com above them. The build gives each
# library only its own include folders; this also holds the folders that build into one.
set -u
layer=$1
failures=0
declare -A allowed=(
  [facts]="facts"
  [parsers]="facts parsers"
  [rules]="facts parsers rules"
  [sources]="facts parsers sources"
  [pipeline]="facts rules pipeline sources/audio_sources.h"
  [com]="com pipeline sources/audio_sources.h"
)
for folder in "${!allowed[@]}"; do
  for file in "$layer/$folder"/*; do
    while read -r header; do
      [ "$header" = platform.h ] && continue
      owner=
      for candidate in "$layer"/*/"$header"; do
        [ -e "$candidate" ] && owner=${candidate#"$layer"/}
      done
      [ -n "$owner" ] || continue  # a header outside the layer (the program's)
      ok=no
      for permitted in ${allowed[$folder]}; do
        [ "${owner%%/*}" = "$permitted" ] || [ "$owner" = "$permitted" ] && ok=yes
      done
      [ "$ok" = yes ] || { echo "FAIL ${file#"$layer"/} includes $owner"; failures=$((failures + 1)); }
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done
[ "$failures" -eq 0 ] && echo "every folder of the layer includes only what it may"
exit $((failures > 0))
