#!/usr/bin/env bash
# Checks that the release can be rebuilt bit for bit: the committed tree is cloned twice, into
# folders of different names and depths, and scripts/package.sh makes the release in each, at
# another time, with another time zone and umask; every file of the two dist/ folders must be the
# same, and each SHA256SUMS must check. Both clones are removed at the end.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first=$work/a
second=$work/another/much/deeper/folder/jackreport-again
mkdir -p "$(dirname "$second")"
git clone -q --no-hardlinks "$PWD" "$first"
git clone -q --no-hardlinks "$PWD" "$second"

(cd "$first" && umask 022 && env -u SOURCE_DATE_EPOCH TZ=UTC bash scripts/package.sh >/dev/null)
(cd "$second" && umask 077 && env -u SOURCE_DATE_EPOCH TZ=XST-13 bash scripts/package.sh >/dev/null)

failures=0
for release in "$first/dist" "$second/dist"; do
  (cd "$release" && sha256sum --quiet -c SHA256SUMS) || { echo "FAIL: $release/SHA256SUMS"; failures=1; }
done
# The Arch package's .SRCINFO among them.
shopt -s dotglob
if ! diff <(cd "$first/dist" && ls -A) <(cd "$second/dist" && ls -A); then
  echo "FAIL: the two releases hold different files"
  failures=1
fi
for file in "$first"/dist/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$second/dist/$name"; then
    echo "FAIL: $name differs between the two builds"
    command -v diffoscope >/dev/null && diffoscope "$file" "$second/dist/$name" | head -60
    failures=1
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "the release was rebuilt bit for bit:"
cat "$first/dist/SHA256SUMS"
