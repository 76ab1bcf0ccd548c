#!/usr/bin/env bash
# check_manual_page.sh PAGE: the manual page passes mandoc's and groff's checks without a word.
set -u
page=$1
for tool in mandoc groff; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
messages=$( { mandoc -T lint -W all "$page"; groff -man -ww -z "$page"; } 2>&1)
[ -z "$messages" ] || { echo "FAIL: $messages"; exit 1; }
echo "$page: no warnings"
