#!/usr/bin/env bash
# Times jackreport against what a user would type instead, on the largest codec information in
# ../shared/hda-codecs laid out as a private /proc/asound: one hyperfine run of jackreport,
# grep over the codec file, and /bin/true as the floor. Needs root (for the private /proc).
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make hyperfine python3 util-linux

codecs=${1:-../shared/hda-codecs}
largest=$(ls -S "$codecs"/* | grep -v '/README.md$' | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --parallel >/dev/null
python3 scripts/alsa_info_to_asound.py "$largest" "$work/asound"
echo "codec information: $largest ($(wc -c <"$largest") bytes); report:"

unshare -m --propagation private bash -c '
  set -e
  work=$1 jackreport=$2
  mount -t tmpfs none /proc
  mkdir /proc/asound && cp -R "$work/asound/." /proc/asound/
  "$jackreport"
  hyperfine --shell=none --warmup 50 --runs 1000 --style basic --export-json "$work/times.json" \
    "$jackreport" "grep -A2 \"Pin Default\" /proc/asound/card0/codec#0" /bin/true' \
  benchmark "$work" "$PWD/build/release/jackreport"

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"].split()[0].rsplit("/", 1)[-1]: r["median"] * 1000 for r in results}
for name in ("jackreport", "grep", "true"):
    print(f"median {name:10} {median[name]:.3f} ms")
print(f"jackreport / grep      {median['jackreport'] / median['grep']:.2f}  (aim: at most 1)")
print(f"jackreport / /bin/true {median['jackreport'] / median['true']:.2f}  (aim: at most 1.5)")
PY
