#!/usr/bin/env bash
# report_on_real_kernel.sh JACKREPORT PRINT_JACK_CONTROLS: whole runs of the native jackreport on a
# real kernel, and what PRINT_JACK_CONTROLS reads of its cards' jack controls. A
# virtual machine of the test's own (QEMU, under software emulation) boots the installed Debian
# kernel with three emulated sound cards: card 0 an Intel HD-Audio controller with two codecs
# (line out and line in; speaker and microphone), the second one's converter serving PCM device 2,
# card 1 an AC'97 one, which has no HD-Audio codecs, and card 2 another HD-Audio controller with
# one codec (a line out). Its first process mounts this machine's root
# read-only and runs real_kernel_session.sh from it, so the guest runs the freshly built program
# and this machine's own sound servers on the /proc/asound that its kernel's drivers write. The
# reports come back through a shared folder and are held against the ones written out below.
#
# Needs root (the shared root folder is read as root) and QEMU; skipped (77) otherwise. The
# machine is booted once, with a bounded time, and stopped by its process id.
set -u
jackreport=$(realpath "$1")
print_jack_controls=$(realpath "$2")
session_script=$(realpath "$(dirname "$0")/real_kernel_session.sh")
boot_seconds=${JACKREPORT_GUEST_SECONDS:-900}

[ "$(id -u)" -eq 0 ] || { echo "SKIP: the virtual machine reads this machine's root as root"; exit 77; }
for command in qemu-system-x86_64 busybox modprobe; do
  command -v "$command" >/dev/null || { echo "SKIP: $command is not installed"; exit 77; }
done
# The initramfs has no libraries: its busybox must be the static one.
busybox=$(command -v busybox)
ldd "$busybox" 2>&1 | grep -q 'not a dynamic executable' ||
  { echo "SKIP: $busybox is not linked statically (busybox-static)"; exit 77; }
kernel_version=$(ls /lib/modules 2>/dev/null | sort -V | tail -n 1)
kernel=/boot/vmlinuz-$kernel_version
[ -n "$kernel_version" ] && [ -r "$kernel" ] || { echo "SKIP: no installed kernel"; exit 77; }

work=$(mktemp -d)
qemu_pid=
stop_guest() {
  if [ -n "$qemu_pid" ]; then
    kill "$qemu_pid" 2>/dev/null
    wait "$qemu_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_guest EXIT
results=$work/results
mkdir -p "$results/program" "$work/initramfs/bin" "$work/initramfs/modules" "$work/initramfs/proc" \
  "$work/initramfs/sys" "$work/initramfs/dev"
# The guest has tmpfs on /tmp and /run, which may hide where the program was built: it takes the
# program and its session from the shared results folder, at the same path.
cp "$jackreport" "$print_jack_controls" "$session_script" "$(dirname "$0")/started_servers.sh" \
  "$results/program/"
guest_jackreport=$results/program/$(basename "$jackreport")
guest_session=$results/program/$(basename "$session_script")

# --- The initramfs: busybox, the modules in the order they load, and the first process
cp "$busybox" "$work/initramfs/bin/busybox"
# The HD-Audio driver has no modprobe to fetch the codec driver when the controller asks for
# it, so the generic codec driver is loaded first; the cards are numbered as the test expects.
for module in virtio_pci 9pnet_virtio 9p snd-hda-codec-generic snd-hda-intel snd-intel8x0; do
  modprobe -S "$kernel_version" --show-depends "$module" | sed -n 's/^insmod \([^ ]*\).*/\1/p'
done | awk '!seen[$0]++' >"$work/module-paths"
while read -r path; do
  cp "$path" "$work/initramfs/modules/"
  name=$(basename "$path")
  case $name in
    snd-hda-intel.ko) echo "$name index=0,2" ;;
    snd-intel8x0.ko) echo "$name index=1 ac97_clock=48000" ;;  # no half-minute clock probe
    *) echo "$name" ;;
  esac >>"$work/initramfs/modules/order"
done <"$work/module-paths"
cat >"$work/initramfs/init" <<EOF
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module options; do
  insmod "/modules/\$module" \$options || echo "guest: insmod \$module failed"
done </modules/order
# The cards, and the HD-Audio card's second codec, appear a moment after the modules load.
i=0
while ! [ -e /proc/asound/card1 ] || ! [ -e '/proc/asound/card0/codec#1' ] ||
  ! [ -e '/proc/asound/card2/codec#0' ]; do
  [ \$i -lt 300 ] || break
  sleep 0.1
  i=\$((i + 1))
done
echo "guest: cards found at \$(cat /proc/uptime)"
mkdir /newroot
mount -t 9p -o trans=virtio,version=9p2000.L,ro host /newroot
mount -t tmpfs tmpfs /newroot/tmp
mount -t tmpfs tmpfs /newroot/run
mkdir -p "/newroot$results"
mount -t 9p -o trans=virtio,version=9p2000.L results "/newroot$results"
echo "guest: switching root at \$(cat /proc/uptime)"
umount /proc /sys /dev
exec switch_root /newroot /bin/bash "$guest_session" "$guest_jackreport" "$results" "$boot_seconds"
EOF
chmod +x "$work/initramfs/init"
(cd "$work/initramfs" && find . | sort | "$busybox" cpio -o -H newc 2>/dev/null) | gzip -1 >"$work/initramfs.gz"

# --- The machine: two HD-Audio controllers and an AC'97 one, no network, the console in a file
started=$SECONDS
timeout "$boot_seconds" qemu-system-x86_64 -accel tcg -m 1024 -smp 2 -no-reboot \
  -display none -monitor none -serial "file:$work/console.log" -nic none \
  -kernel "$kernel" -initrd "$work/initramfs.gz" -append "console=ttyS0 panic=-1 quiet" \
  -audiodev none,id=silence \
  -device intel-hda,id=hda0 \
  -device hda-duplex,bus=hda0.0,cad=0,audiodev=silence \
  -device hda-micro,bus=hda0.0,cad=1,audiodev=silence \
  -device AC97,audiodev=silence \
  -device intel-hda,id=hda1 \
  -device hda-output,bus=hda1.0,cad=0,audiodev=silence \
  -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$results,mount_tag=results,security_model=none" &
qemu_pid=$!
wait "$qemu_pid"
qemu_status=$?
qemu_pid=
echo "the guest ran for $((SECONDS - started)) s (booted in $(cat "$results/boot-seconds" 2>/dev/null || echo ?) s of its own clock)"

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
if [ ! -e "$results/done" ]; then
  fail "the guest did not finish its session (qemu status $qemu_status); its console:"
  tail -n 40 "$work/console.log"
  tail -n 20 "$results"/*.log 2>/dev/null
  exit 1
fi

if [ -s "$results/failures.log" ]; then
  fail "in the guest:"
  cat "$results/failures.log"
  # What the servers made of the cards, as the guest saved it when PipeWire made no sinks, and
  # when it started WirePlumber again; the card lists last, where a cut log still shows them.
  for state in pipewire-state pipewire-cards-before-restart; do
    [ -e "$results/$state.txt" ] && { echo "--- $state.txt"; head -n 400 "$results/$state.txt"; }
  done
fi

# expect NAME EXPECTED_OUT EXPECTED_ERR EXPECTED_STATUS: one run of the guest's session.
expect() {
  local name=$1
  [ -e "$results/$name.status" ] || { fail "$name: not run in the guest"; return; }
  cmp -s "$results/$name.out" <(printf '%s' "$2") || {
    fail "$name: standard output (the run took $(cat "$results/$name.ms") ms)"
    diff <(printf '%s' "$2") "$results/$name.out"
  }
  cmp -s "$results/$name.err" <(printf '%s' "$3") || { fail "$name: messages"; cat "$results/$name.err"; }
  [ "$(cat "$results/$name.status")" = "$4" ] ||
    fail "$name: exit status $(cat "$results/$name.status"), not $4"
}

# A card that WirePlumber left without a sink, given its profile again or WirePlumber restarted.
[ -s "$results/nudges.log" ] && cat "$results/nudges.log"
if [ -n "${JACKREPORT_GUEST_RESULTS:-}" ]; then
  mkdir -p "$JACKREPORT_GUEST_RESULTS" && cp -R "$results"/. "$work/console.log" "$JACKREPORT_GUEST_RESULTS"/
fi

# What the kernel wrote is what the reports below are written from: card 0's codecs each print
# one output pin, the first a line out ("Pin Default 0x00004010: [Jack] Line Out at Ext N/A",
# "Conn = Unknown, Color = Green"), the second a speaker (0x00104010, the same but for the
# device), and only the second codec's converter serves PCM device 2. Card 1 has no codec files.
asound=$results/asound
grep -q 'Pin Default 0x00004010:' "$asound/card0/codec#0" &&
  grep -q 'Pin Default 0x00104010:' "$asound/card0/codec#1" ||
  fail "card 0's codecs do not print the pins written out here"
grep -q 'device=2$' "$asound/card0/codec#1" && ! grep -q 'device=2$' "$asound/card0/codec#0" ||
  fail "card 0's second codec does not serve PCM device 2 alone"
! ls "$asound/card1" | grep -q '^codec#' || fail "card 1 has codec files"

header='[Device Tolopoly API]
'
# A jack "at Ext N/A" has no location the report names, an unknown connector and green colour;
# alone in its endpoint, it carries the front pair.
one_green_jack="$header"'  Unknown : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
'

# The emulated codecs cannot sense their jacks, so the kernel makes a phantom jack control, always
# on, for each pin: the program reads them, and they change nothing.
controls=$results/jack-controls-card0.txt
grep -q $'^on\t[0-9]*\t.* Phantom Jack$' "$controls" ||
  { fail "card 0's jack controls were not read"; cat "$controls"; }
grep -v $'^on\t[0-9]*\t.* Phantom Jack$' "$controls" && fail "card 0 has jack controls that are no phantoms"
expect lowest-card "$one_green_jack" "" 0
expect alsa-card-0 "$one_green_jack" "" 0
expect alsa-card-1 "$header" "" 0
expect alsa-card-2 "$one_green_jack" "" 0

# A report asks the codecs nothing: run while every codec is suspended, it sends no verb and
# leaves them suspended. Reading card 0's codec files, as the program once did, shows that the
# verbs are counted.
verbs() { cat "$results/$1.verbs" 2>/dev/null || echo "not counted"; }
codecs_after() { cat "$results/$1.codecs" 2>/dev/null; }
[ "$(verbs verbs-codec-files)" -gt 0 ] 2>/dev/null ||
  fail "reading card 0's codec files sent $(verbs verbs-codec-files) verbs: they are not counted"
for name in verbs-lowest-card verbs-alsa-card-1 verbs-alsa-card-2 verbs-pulseaudio-card-2; do
  [ "$(verbs "$name")" = 0 ] || fail "$name: the report sent $(verbs "$name") verbs to the codecs"
  codecs_after "$name" | grep -qv '^suspended$' &&
    fail "$name: codecs awake after the report: $(codecs_after "$name" | tr '\n' ' ')"
  [ -s "$results/$name.codecs" ] || fail "$name: the codecs' states were not read"
done
expect verbs-lowest-card "$one_green_jack" "" 0
expect verbs-alsa-card-1 "$header" "" 0
expect verbs-alsa-card-2 "$one_green_jack" "" 0
expect verbs-pulseaudio-card-2 "$one_green_jack" "" 0
echo "verbs sent: reading card 0's codec files $(verbs verbs-codec-files), card 2's \
$(verbs verbs-codec-file-card-2); a report on card 0 $(verbs verbs-lowest-card), on card 2 with \
PulseAudio $(verbs verbs-pulseaudio-card-2)"

# With no server and each form of ALSA's configuration in turn, the report describes the card
# that `aplay -D default` opens (the card the form means: the test shows nothing otherwise), and
# with a file alsa-lib refuses, the lowest card, as it opens none.
for form in alsa-defaults-card alsa-defaults-card-2 alsa-hw-by-number alsa-hw-by-id \
  alsa-plug-over-hw alsa-plug-over-dmix alsa-asym alsa-broken-file; do
  opened=$(cat "$results/$form.aplay-card" 2>/dev/null)
  meant=$(cat "$results/$form.meant" 2>/dev/null)
  [ "${opened:-none}" = "$meant" ] || {
    fail "$form: aplay opened card ${opened:-none}, not card $meant"
    tail -n 5 "$results/$form.aplay"
  }
  described=$results/alsa-card-${opened:-none}.out
  [ -n "$opened" ] || described=$results/lowest-card.out
  # The dot keeps the report's last newline through $(...).
  report=$(cat "$described" 2>/dev/null; echo .)
  expect "$form" "${report%.}" "" 0
done

# The device as well: card 0's device 2, as aplay opens it, gives the report of a server's sink on
# that device.
device_2_report=$(cat "$results/pulseaudio-card-0-device-2.out" 2>/dev/null; echo .)
for form in alsa-hw-device alsa-defaults-device; do
  opened="$(cat "$results/$form.aplay-card" 2>/dev/null),$(cat "$results/$form.aplay-device" 2>/dev/null)"
  [ "$opened" = 0,2 ] || { fail "$form: aplay opened $opened, not card 0's device 2"; tail -n 5 "$results/$form.aplay"; }
  expect "$form" "${device_2_report%.}" "" 0
done

# Card 0's line out retasked as front headphones, as hdajackretask does it (user_pin_configs,
# then reconfig): the report names the headphone jack, green at the front, while the codec file
# still shows the register's line out.
expect retasked "$header"'front-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
' "" 0
grep -q 'Pin Default 0x00004010:' "$results/retasked-codec0.txt" ||
  fail "retasked: /proc no longer shows the line out; the test shows nothing of the record then"
expect pulseaudio-card-0 "$one_green_jack" "" 0
expect pulseaudio-card-0-device-2 "$one_green_jack" "" 0
expect pulseaudio-card-1 "$header" "" 0
expect pipewire-card-0 "$one_green_jack" "" 0
expect pipewire-card-1 "$header" "" 0
# Card 0's device-0 sink offers both codecs' outputs as ports, the line out (type Line) and the
# speaker (type Speaker); device 0's sound reaches only the line-out codec, whichever is active.
for server in pulseaudio pipewire; do
  for port in analog-output-lineout analog-output-speaker; do
    sinks=$results/$server-card-0-$port-sinks.txt
    [ -e "$sinks" ] || continue
    grep -q 'analog-output-lineout: .*type: Line' "$sinks" &&
      grep -q 'analog-output-speaker: .*type: Speaker' "$sinks" ||
      fail "$server-card-0-$port: the sink's ports are not those written here"
  done
  expect "$server-card-0-analog-output-lineout" "$one_green_jack" "" 0
  expect "$server-card-0-analog-output-speaker" "$one_green_jack" "" 0
done

# A filter in front of card 0's device-0 sink as the default: the report of that sink. A lone null
# sink, one whose monitor a program records while another plays into the card, and one that plays
# into both cards lead to no one card: the header alone.
filters=(filter-remap filter-null-loopback)
for server in pulseaudio pipewire; do
  for filter in "${filters[@]}"; do expect "$server-$filter" "$one_green_jack" "" 0; done
  expect "$server-filter-lone-null" "$header" "" 0
  expect "$server-filter-two-programs" "$header" "" 0
done
for filter in filter-remap-of-remap filter-virtual filter-echo-cancel; do
  expect "pulseaudio-$filter" "$one_green_jack" "" 0
done
expect pulseaudio-filter-combined "$header" "" 0
for filter in filter-pw-loopback filter-effects-program filter-chain; do
  expect "pipewire-$filter" "$one_green_jack" "" 0
done

[ "$failures" -eq 0 ] && echo "all runs in the guest gave the expected report"
exit $((failures > 0))
