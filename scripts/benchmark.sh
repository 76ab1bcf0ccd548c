#!/usr/bin/env bash
# Times the release jackreport on four machines laid out from ../shared/hda-codecs
# (scripts/benchmark_inputs.py), each in a private /proc and /sys of its own with the driver's
# record of the pins as a live machine has it, against four others: grep over the codec file (what a
# user would type instead), the do-nothing floor (a program linked as jackreport is) and the job's
# own floor (scripts/benchmark_job_floor.py: a program making the system calls the report makes on
# that row and writing its bytes in one call), also run from a C++ entry that starts the C++
# run-time as jackreport does (the C++ job floor, scripts/benchmark_runtime_floor.cpp: no program
# doing the job with that run-time does less). Each program is timed as several copies of itself,
# each dropped from the page cache and brought back by one run, all side by side in every one of
# several rounds, so that where a file happens to sit in the cache weighs on no ratio; each ratio is
# printed with its spread over the copies and rounds. Beside them: peak memory, page faults, system
# calls and the instructions jackreport runs (callgrind, in an empty environment; they do not drift
# as times do), with the record and without it (a container without /sys, where the codec file is
# read). Then, with a PulseAudio server of its own whose default sink is card 0 of the largest
# machine, and then a remap sink in front of it, jackreport against `pactl get-default-sink`, which
# is what one would type to learn the default sink; and without a server, with a ~/.asoundrc, beside
# `aplay -L`. Needs root (for the private /proc).
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev hyperfine python3 util-linux pulseaudio \
  pulseaudio-utils valgrind libasound2 alsa-utils strace

codecs=${1:-../shared/hda-codecs}
runs=${BENCHMARK_RUNS:-1000}
copies=${BENCHMARK_COPIES:-3}
rounds=${BENCHMARK_ROUNDS:-5}
work=$(mktemp -d)
server_pid=
stop_server() { [ -z "$server_pid" ] || { kill "$server_pid"; wait "$server_pid" || true; }; }
trap 'stop_server; rm -rf "$work"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --parallel --target jackreport benchmark_floor \
  benchmark_runtime_floor >/dev/null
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

# instructions MACHINE [PROGRAM]: the instructions PROGRAM (jackreport) runs on MACHINE, as
# callgrind counts them in an environment of only the variables `kept` names: the same for the
# same program and inputs, however busy the machine is.
kept=()
instructions() {
  on_machine "$1" env -i "${kept[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "${2:-$jackreport}" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}

# system_calls MACHINE PROGRAM: how many system calls PROGRAM makes on MACHINE, all told.
system_calls() {
  on_machine "$1" strace -f -c -o "$work/calls" "$2" >/dev/null 2>&1
  awk '$NF == "total" { print $(NF - 2) }' "$work/calls"
}

# build_like FLOOR SOURCE OUTPUT: SOURCE compiled and linked as the floor FLOOR (benchmark_floor,
# in C, or benchmark_runtime_floor, in C++) is, by the commands CMake wrote for it.
build_like() {
  local build_folder=${floor%/*} target_build compiler language
  target_build=$build_folder/CMakeFiles/$1.dir
  case $1 in
    benchmark_floor) compiler=cc language=C ;;
    *) compiler=c++ language=CXX ;;
  esac
  # The replays ignore what their calls return, as they are meant to.
  # shellcheck disable=SC2046  # lists of flags
  $compiler $(sed -n "s/^${language}_DEFINES = //p" "$target_build/flags.make") \
    $(sed -n "s/^${language}_FLAGS = //p" "$target_build/flags.make") -Wno-unused-result \
    -c "$2" -o "$3.o" &&
    (cd "$build_folder" && $(sed "s|CMakeFiles/$1.dir/[^ ]*\\.o|$3.o|
      s|-o $1|-o $3|" "$target_build/link.txt"))
}

# uncache FILE...: the files dropped from the page cache, so that the next run reads them anew.
uncache() {
  sync
  python3 -c '
import os, sys
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)' "$@"
}

codec=/proc/asound/card0/codec#0
mkdir -p "$work/copies"
while read -r machine bytes; do
  # The job's floor of this row, from the report's own system calls there, in the environment
  # they are timed in (the report looks for ALSA's files in the home it names).
  on_machine "$machine" strace -f -o "$work/trace" \
    -e trace=openat,read,close,getdents64,newfstatat,readlinkat,ioctl,write "$jackreport" \
    >"$work/report"
  python3 scripts/benchmark_job_floor.py "$work/trace" "$work/report" >"$work/job-$machine.c"
  build_like benchmark_floor "$work/job-$machine.c" "$work/job-$machine"
  # The same job from a C++ entry that starts the C++ run-time as jackreport does: what is left
  # between jackreport and it is the report's own work.
  python3 scripts/benchmark_job_floor.py "$work/trace" "$work/report" \
    scripts/benchmark_runtime_floor.cpp >"$work/runtime-job-$machine.cpp"
  build_like benchmark_runtime_floor "$work/runtime-job-$machine.cpp" "$work/runtime-job-$machine"
  for job in job runtime-job; do
    cmp -s "$work/report" <(on_machine "$machine" "$work/$job-$machine") ||
      { echo "the $job floor of $machine does not write the report" >&2; exit 1; }
  done
  # Copies of each, dropped from the page cache and brought back by one run each.
  commands=()
  for copy in $(seq "$copies"); do
    for program in jackreport floor job runtime-job; do
      case $program in
        jackreport) source=$jackreport ;;
        floor) source=$floor ;;
        *) source=$work/$program-$machine ;;
      esac
      cp "$source" "$work/copies/$program.$copy"
      commands+=(-n "$program.$copy" "$work/copies/$program.$copy")
    done
  done
  uncache "$work"/copies/*
  for copy in "$work"/copies/*; do on_machine "$machine" "$copy" >/dev/null; done
  for round in $(seq "$rounds"); do
    on_machine "$machine" hyperfine --shell=none --warmup 5 --runs "$((runs / rounds))" \
      --style none --export-json "$work/$machine-round-$round.json" "${commands[@]}" \
      >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
  done
  on_machine "$machine" hyperfine --shell=none --warmup 50 --runs "$((runs / rounds))" \
    --style none --export-json "$work/$machine-grep.json" -n jackreport "$jackreport" \
    -n grep "grep -A2 \"Pin Default\" $codec" >/dev/null 2>"$work/hyperfine.err" ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
  read -r jackreport_kib jackreport_faults < <(on_machine "$machine" "$work/peak_memory" "$jackreport")
  read -r grep_kib _ < <(on_machine "$machine" "$work/peak_memory" grep -A2 "Pin Default" "$codec")
  read -r _ floor_faults < <(on_machine "$machine" "$work/peak_memory" "$floor")
  read -r _ job_faults < <(on_machine "$machine" "$work/peak_memory" "$work/job-$machine")
  echo "$machine $bytes $jackreport_kib $grep_kib $(instructions "$machine")" \
    "$(bare=1 instructions "$machine") $(instructions "$machine" "$floor")" \
    "$(instructions "$machine" "$work/job-$machine")" \
    "$(instructions "$machine" "$work/runtime-job-$machine")" \
    "$(system_calls "$machine" "$jackreport")" \
    "$(system_calls "$machine" "$floor") $(system_calls "$machine" "$work/job-$machine")" \
    "$jackreport_faults $floor_faults $job_faults" >>"$work/rows"
  rm -f "$work"/copies/*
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
# The report's own process: under valgrind, the child it asks alsa-lib in does not answer within
# its half a second, and is ended before callgrind counts it.
with_asoundrc valgrind --tool=callgrind --callgrind-out-file=/dev/null "$jackreport" 2>&1 \
  >/dev/null | awk '/Collected : / { print $NF; exit }' >"$work/asoundrc-instructions"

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
  kept=(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$HOME")
  echo "$default $(instructions largest) $(bare=1 instructions largest)" >>"$work/server-instructions"
  kept=()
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

def pooled(pattern):
    """Each command's times over the rounds of one row, and its median in each round."""
    times, per_round = {}, []
    for round_json in sorted(work.glob(pattern)):
        results = json.loads(round_json.read_text())["results"]
        per_round.append({r["command"]: r["median"] for r in results})
        for r in results:
            times.setdefault(r["command"], []).extend(r["times"])
    return times, per_round

def ratio(per_round, over):
    """jackreport's median over another's, each copy beside the same copy of the other, in each
    round: the median of those ratios, and their spread."""
    ratios = [medians_of[f"jackreport.{copy}"] / medians_of[f"{over}.{copy}"]
              for medians_of in per_round
              for copy in {name.split(".")[1] for name in medians_of}]
    return statistics.median(ratios), min(ratios), max(ratios)

print(f"{'machine':8} {'codec':>9} | {'jackreport':>10} {'floor':>8} {'job':>8} {'C++ job':>8} "
      f"{'grep':>8} | {'/floor':>16} {'/job floor':>16} {'/C++ job floor':>16} {'/grep':>5} | "
      f"{'peak KiB':>8} {'grep KiB':>8} | {'faults':>14} | {'calls':>12} | {'instructions':>12} "
      f"{'without /sys':>12} {'floor':>8} {'job':>8} {'C++ job':>8}")
for line in (work / "rows").read_text().splitlines():
    (machine, size, jackreport_kib, grep_kib, counted, bare, floor_counted, job_counted,
     runtime_job_counted, calls, floor_calls, job_calls, faults, floor_faults,
     job_faults) = line.split()
    times, per_round = pooled(f"{machine}-round-*.json")
    def median(program):
        return statistics.median([t for name, ts in times.items()
                                  if name.startswith(program + ".") for t in ts]) * 1000
    grep = medians(f"{machine}-grep")
    to_floor, to_job = ratio(per_round, "floor"), ratio(per_round, "job")
    to_runtime_job = ratio(per_round, "runtime-job")
    print(f"{machine:8} {int(size):>9} | {median('jackreport'):>7.3f} ms {median('floor'):>5.3f} ms "
          f"{median('job'):>5.3f} ms {median('runtime-job'):>5.3f} ms {grep['grep']:>5.3f} ms | "
          f"{to_floor[0]:.2f} ({to_floor[1]:.2f}-{to_floor[2]:.2f}) "
          f"{to_job[0]:.2f} ({to_job[1]:.2f}-{to_job[2]:.2f}) "
          f"{to_runtime_job[0]:.2f} ({to_runtime_job[1]:.2f}-{to_runtime_job[2]:.2f}) "
          f"{grep['jackreport'] / grep['grep']:>5.2f} | {jackreport_kib:>8} {grep_kib:>8} | "
          f"{faults:>4} {floor_faults:>4} {job_faults:>4} | {calls:>3} {floor_calls:>3} {job_calls:>3} | "
          f"{counted:>12} {bare:>12} {floor_counted:>8} {job_counted:>8} {runtime_job_counted:>8}")
print("faults and calls: jackreport, the floor, the job's floor; the ratios' spread over "
      f"{len(per_round)} rounds of copies each dropped from the page cache")
print("aims: /grep at most 1 on every machine; /floor at most 1.2 and /job floor at most 1.05 on "
      "every machine; peak on '1m' at most grep's and within 256 KiB of 'largest'; at most 200,000 "
      "instructions on 'largest'")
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
