#!/usr/bin/env bash
# check_manual_page.sh PAGE: the manual page passes mandoc's and groff's checks without a word, and
# keeps the report's header and its colour's form whole at 80 columns.
set -u
page=$1
for tool in mandoc groff man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
messages=$( { mandoc -T lint -W all "$page"; groff -man -ww -z "$page"; } 2>&1)
[ -z "$messages" ] || { echo "FAIL: $messages"; exit 1; }
# At 80 columns, as man and mandoc set it, neither the header nor 0xRRGGBB is broken across lines.
for render in "env MANWIDTH=80 man -P cat -l" "mandoc -T ascii -O width=80"; do
  text=$($render "$page" 2>/dev/null | sed 's/.\x08//g')
  [ -n "$text" ] || { echo "FAIL: $render shows nothing"; exit 1; }
  for whole in "[Device Tolopoly API]" "0xRRGGBB"; do
    part=${whole:0:6}
    [ "$(grep -oF -- "$part" <<<"$text" | wc -l)" -eq "$(grep -oF -- "$whole" <<<"$text" | wc -l)" ] ||
      { echo "FAIL: $render breaks $whole across lines"; exit 1; }
  done
done
echo "$page: no warnings"
