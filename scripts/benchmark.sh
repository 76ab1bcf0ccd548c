#!/usr/bin/env bash
# Times the release jackreport against what a user would type instead, grep over the codec
# file, and against the floor, a do-nothing program linked as jackreport is, on four machines
# laid out from ../shared/hda-codecs (scripts/benchmark_inputs.py): each machine in one
# hyperfine run, in a private /proc and /sys of its own, with the driver's record of the pins
# as a live machine has it. Prints the medians, the ratios and the peak memory of jackreport and
# grep, and the instructions jackreport runs, which do not drift as times do, with the record and
# without it (a container without /sys, where the codec file is read). Then, with a PulseAudio server of its own whose default sink is card 0 of the largest
# machine, and then a remap sink in front of it, jackreport against `pactl get-default-sink`,
# which is what one would type to learn the default sink; and without a server, with a
# ~/.asoundrc, beside `aplay -L`. Needs root (for the private /proc).
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev hyperfine python3 util-linux pulseaudio \
  pulseaudio-utils valgrind libasound2 alsa-utils

codecs=${1:-../shared/hda-codecs}
runs=${BENCHMARK_RUNS:-1000}
work=$(mktemp -d)
server_pid=
stop_server() { [ -z "$server_pid" ] || { kill "$server_pid"; wait "$server_pid" || true; }; }
trap 'stop_server; rm -rf "$work"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --parallel --target jackreport benchmark_floor >/dev/null
jackreport=$PWD/build/release/jackreport
floor=$PWD/build/release/benchmark_floor
cc -O2 -static -o "$work/peak_memory" scripts/peak_memory.c
python3 scripts/benchmark_inputs.py "$codecs" "$work/machines" >"$work/sizes"

# on_machine MACHINE COMMAND...: runs COMMAND with MACHINE's tree as /proc/asound and, as on a
# live machine, the driver's record of its codec's pins as /sys/class/sound; with `bare` set,
# without that record, as in a container without /sys. The process's own /proc/self stays real,
# for valgrind.
on_machine() {
  local tree=$work/machines/$1 record=$work/machines/sound-class/$1
  shift
  [ -z "${bare:-}" ] || record=
  unshare -m --propagation private bash -c '
    set -e
    mkdir -p "$1" && mount -t proc proc "$1"
    mount -t tmpfs none /proc
    ln -s "$1/$$" /proc/self
    mkdir /proc/asound && cp -R "$0"/. /proc/asound/
    mount -t tmpfs none /sys && mkdir -p /sys/class/sound
    [ -z "$2" ] || cp -R "$2"/. /sys/class/sound/
    shift 2
    exec "$@"' "$tree" "$work/real-proc" "$record" "$@"
}

# instructions MACHINE: the instructions jackreport runs on MACHINE, as callgrind counts them:
# the same for the same program and inputs, however busy the machine is.
instructions() {
  on_machine "$1" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$jackreport" 2>&1 \
    >/dev/null | sed -n 's/.*Collected : //p'
}

codec=/proc/asound/card0/codec#0
while read -r machine bytes; do
  on_machine "$machine" hyperfine --shell=none --warmup 50 --runs "$runs" --style none \
    --export-json "$work/$machine.json" \
    -n jackreport "$jackreport" -n grep "grep -A2 \"Pin Default\" $codec" -n floor "$floor" \
    >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
  jackreport_kib=$(on_machine "$machine" "$work/peak_memory" "$jackreport")
  grep_kib=$(on_machine "$machine" "$work/peak_memory" grep -A2 "Pin Default" "$codec")
  echo "$machine $bytes $jackreport_kib $grep_kib $(instructions "$machine")" \
    "$(bare=1 instructions "$machine")" >>"$work/memory"
done <"$work/sizes"

# ALSA's configuration's row: no server, a ~/.asoundrc naming card 0 as ALSA's default, which
# alsa-lib is asked about; beside it `aplay -L`, which reads the same configuration to list the
# PCMs. Both in a home of the benchmark's own, with this machine's ALSA settings hidden.
mkdir -p "$work/alsa-home"
printf 'defaults.pcm.card 0\ndefaults.ctl.card 0\n' >"$work/alsa-home/.asoundrc"
with_asoundrc() {
  on_machine largest sh -c '
    [ ! -d /etc/alsa ] || mount -t tmpfs none /etc/alsa
    [ ! -e /etc/asound.conf ] || mount --bind /dev/null /etc/asound.conf
    exec env -u ALSA_CONFIG_PATH -u XDG_CONFIG_HOME HOME="$0" "$@"' "$work/alsa-home" "$@"
}
with_asoundrc hyperfine --shell=none --warmup 20 --runs "$((runs / 5))" --style none \
  --export-json "$work/asoundrc.json" -n jackreport "$jackreport" -n "aplay -L" "aplay -L" \
  >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
with_asoundrc valgrind --tool=callgrind --callgrind-out-file=/dev/null "$jackreport" 2>&1 \
  >/dev/null | sed -n 's/.*Collected : //p' >"$work/asoundrc-instructions"

# The sound server's row: a PulseAudio of the benchmark's own, stopped by its pid at the end.
export XDG_RUNTIME_DIR=$work/session/runtime HOME=$work/session/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-native-protocol-unix \
  -L "module-null-sink sink_name=analog sink_properties='alsa.card=0 alsa.device=0'" \
  >"$work/pulseaudio.log" 2>&1 &
server_pid=$!
# The socket first: a client asking too early could make the server's folder under it.
for attempt in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
# A filter in front of it, for the filter's row: a remap sink, which the program follows to the card.
pactl load-module module-remap-sink sink_name=remap master=analog >/dev/null
# Both wait on the server, whose pace drifts: five short rounds, side by side, pooled; the
# card's sink as the default, then the filter's.
for default in analog remap; do
  pactl set-default-sink "$default"
  for round in 1 2 3 4 5; do
    on_machine largest hyperfine --shell=none --warmup 10 --runs "$((runs / 20))" --style none \
      --export-json "$work/server-$default-$round.json" -n jackreport "$jackreport" \
      -n pactl "pactl get-default-sink" >/dev/null 2>"$work/hyperfine.err" ||
      { cat "$work/hyperfine.err" >&2; exit 1; }
  done
  echo "$default $(instructions largest) $(bare=1 instructions largest)" >>"$work/server-instructions"
  echo "report with the server's default sink $default:"
  on_machine largest "$jackreport"
done
stop_server
server_pid=

python3 - "$work" <<'PY'
import json, pathlib, statistics, sys
work = pathlib.Path(sys.argv[1])

def medians(name):
    return {r["command"]: r["median"] * 1000
            for r in json.loads((work / f"{name}.json").read_text())["results"]}

print(f"{'machine':8} {'codec':>9} | {'jackreport':>10} {'grep':>8} {'floor':>8} | "
      f"{'/grep':>5} {'/floor':>6} | {'peak KiB':>8} {'grep KiB':>8} | {'instructions':>12} "
      f"{'without /sys':>12}")
for line in (work / "memory").read_text().splitlines():
    machine, size, jackreport_kib, grep_kib, counted, bare = line.split()
    median = medians(machine)
    print(f"{machine:8} {int(size):>9} | {median['jackreport']:>7.3f} ms {median['grep']:>5.3f} ms "
          f"{median['floor']:>5.3f} ms | {median['jackreport'] / median['grep']:>5.2f} "
          f"{median['jackreport'] / median['floor']:>6.2f} | {jackreport_kib:>8} {grep_kib:>8} | "
          f"{counted:>12} {bare:>12}")
print("aims: /grep at most 1 on every machine; /floor at most 1.2 on 'largest'; peak on '1m' at "
      "most grep's and within 256 KiB of 'largest'")
asoundrc = medians("asoundrc")
print(f"without a server, with a ~/.asoundrc: jackreport {asoundrc['jackreport']:.3f} ms, "
      f"aplay -L {asoundrc['aplay -L']:.3f} ms, ratio "
      f"{asoundrc['jackreport'] / asoundrc['aplay -L']:.2f}; "
      f"{int((work / 'asoundrc-instructions').read_text()):,} instructions")
counted = {line.split()[0]: line.split()[1:]
           for line in (work / "server-instructions").read_text().splitlines()}
# A filter's sink costs one round trip more, for the lists that tell where its sound goes.
for default, title, aim in (("analog", "a card's sink", " (aim: at most 1)"),
                            ("remap", "a filter's sink (a remap)", "")):
    pooled = {}
    for round_json in sorted(work.glob(f"server-{default}-*.json")):
        for r in json.loads(round_json.read_text())["results"]:
            pooled.setdefault(r["command"], []).extend(r["times"])
    median = {command: statistics.median(times) * 1000 for command, times in pooled.items()}
    print(f"with PulseAudio's default sink {title}: jackreport {median['jackreport']:.3f} ms, "
          f"pactl get-default-sink {median['pactl']:.3f} ms, "
          f"ratio {median['jackreport'] / median['pactl']:.2f}{aim}; "
          f"{int(counted[default][0]):,} instructions ({int(counted[default][1]):,} without /sys)")
PY
