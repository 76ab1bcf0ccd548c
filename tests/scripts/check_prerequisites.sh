#!/usr/bin/env bash
# check_prerequisites.sh: scripts/prerequisites.sh on each system it knows, each played in a
# mount namespace of its own: that system's /etc/os-release bound over this machine's, and
# stand-ins for its package tools (rpm, pacman, dnf, zypper, and cmake) first on PATH, which
# answer "not installed" and write down what they were asked. As root, the system's own tool is
# asked for exactly the build's packages in its names; as an ordinary user, one line gives the
# command to run as root and the run command stops with status 1 before building; an unknown
# system is told Debian's names and the build is tried. Needs root (unshare -m), skipped (77)
# otherwise.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/../private_namespace.sh"
require_private_mount_namespace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The scripts where any user can read them, and the stand-ins.
mkdir -p "$work/tree/scripts" "$work/tools" "$work/asked"
cp "$source_dir/scripts/prerequisites.sh" "$source_dir/scripts/report.sh" "$work/tree/scripts/"
for tool in rpm pacman dnf zypper cmake; do
  cat >"$work/tools/$tool" <<TOOL
#!/bin/sh
echo "$tool \$*" >>"$work/asked/log"
case "$tool \$1" in
  "rpm -q") echo "package \$2 is not installed"; exit 1 ;;
  "pacman -Q") echo "error: package '\$2' was not found" >&2; exit 1 ;;
esac
exit 0
TOOL
done
chmod -R a+rX "$work"
chmod a+x "$work/tools"/*
chmod 777 "$work/asked"

# play NAME OS_RELEASE AS COMMAND: runs COMMAND (bash code) on the system of OS_RELEASE's text,
# as root or as "user" (nobody); its messages in $work/NAME.err, what the tools were asked in
# $asked, its status in $status.
play() {
  local name=$1 release=$2 as=$3 command=$4
  printf '%s\n' "$release" >"$work/$name.os-release"
  chmod a+r "$work/$name.os-release"
  : >"$work/asked/log"
  chmod 666 "$work/asked/log"
  local -a user=()
  [ "$as" = user ] && user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  unshare -m --propagation private sh -c '
    mount --bind "$1" /etc/os-release || exit 99
    shift
    exec "$@"' sh "$work/$name.os-release" "${user[@]}" \
    env PATH="$work/tools:/usr/bin:/bin" bash -c "cd '$work/tree' && $command" \
    >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  asked=$(cat "$work/asked/log")
}

# Each system: its os-release, its tool's install command, and the build's packages in its names.
systems=(
  'fedora|ID=fedora|dnf install -y|cmake gcc-c++ make pulseaudio-libs-devel'
  'rocky|ID="rocky"\nID_LIKE="rhel centos fedora"|dnf install -y|cmake gcc-c++ make pulseaudio-libs-devel'
  'opensuse|ID="opensuse-tumbleweed"\nID_LIKE="opensuse suse"|zypper --non-interactive install|cmake gcc-c++ make libpulse-devel'
  'arch|ID=arch|pacman -S --needed --noconfirm|cmake gcc make libpulse'
  'manjaro|ID=manjaro\nID_LIKE=arch|pacman -S --needed --noconfirm|cmake gcc make libpulse'
)
for system in "${systems[@]}"; do
  IFS='|' read -r name release tool packages <<<"$system"
  release=$(printf '%b' "$release")
  case $name in fedora | rocky | opensuse) query="rpm -q" ;; *) query="pacman -Q" ;; esac

  play "$name-root" "$release" root '. scripts/prerequisites.sh && require_build_packages'
  [ "$status" -eq 0 ] || fail "$name as root: status $status"
  [ "$(grep -v "^$query " <<<"$asked")" = "$tool $packages" ] ||
    fail "$name as root: not asked '$tool $packages' alone, but: $asked"
  [ "$(grep -c "^$query " <<<"$asked")" -eq 4 ] || fail "$name as root: not asked of each package: $asked"

  play "$name-user" "$release" user 'bash scripts/report.sh'
  [ "$status" -eq 1 ] || fail "$name as a user: report.sh ended with $status, not 1"
  [ "$(cat "$work/$name-user.err")" = "jackreport: missing packages; as root, run: sudo $tool $packages" ] ||
    fail "$name as a user: said '$(cat "$work/$name-user.err")'"
  grep -v "^$query " <<<"$asked" | grep -q . && fail "$name as a user: went on to: $asked"

  play "$name-tests" "$release" root '. scripts/prerequisites.sh && require_packages wine qemu-system-x86'
  [ "$status" -eq 1 ] || fail "$name, the test command's packages: status $status, not 1"
  [ "$(cat "$work/$name-tests.err")" = "jackreport: this needs Debian or Ubuntu (its Wine, MinGW and QEMU set-up is theirs); to build alone here, install: $packages" ] ||
    fail "$name, the test command's packages: said '$(cat "$work/$name-tests.err")'"
  [ -z "$asked" ] || fail "$name, the test command's packages: asked $asked"
done

# A system the scripts do not know: Debian's names, and the build goes on (here, to cmake).
play unknown-user 'ID=gentoo' user 'bash scripts/report.sh'
[ "$(head -n 1 "$work/unknown-user.err")" = "jackreport: not a system whose packages this script knows; please install the equivalents of: cmake g++ make libpulse-dev" ] ||
  fail "unknown system: said '$(cat "$work/unknown-user.err")'"
grep -q '^cmake --preset release' <<<"$asked" || fail "unknown system: the build was not tried: $asked"

[ "$failures" -eq 0 ] && echo "each system was asked for its own packages with its own tool"
exit $((failures > 0))
