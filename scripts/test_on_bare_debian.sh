#!/usr/bin/env bash
# test_on_bare_debian.sh: the test command (scripts/test.sh) as a newcomer meets it, inside a
# fresh minimal Debian 12 (debootstrap's minbase variant, from this machine's own configured
# Debian mirror), so that whatever the set-up fails to install fails here, instead of hiding
# behind what this machine happens to hold. The new system runs in a private mount namespace,
# its root a mount point of its own (as a machine's root is, so that the tests' own namespaces
# work inside), with this source tree and the real machines' reports beside it (../shared,
# read-only, where it is there); it is removed afterwards, however the run ends. Needs root, and
# Debian or Ubuntu to run on (it installs debootstrap when it is missing). Ends with the test
# command's status.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
shared=$(cd "$source_dir/.." && pwd)/shared
suite=bookworm
[ "$(id -u)" -eq 0 ] || { echo "test_on_bare_debian.sh: needs root" >&2; exit 1; }
. "$source_dir/scripts/prerequisites.sh"
require_packages debootstrap util-linux

# The first URI of this machine's apt sources that serves `suite` (deb822 files, then
# one-line ones): its own mirror, whatever it is.
configured_uri() {
  local suite=$1 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      /^[ \t]*$/ { if (uri != "" && found) { print uri; exit } uri = ""; found = 0; next }
      $1 == "URIs:" { uri = $2 }
      $1 == "Suites:" { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
      END { if (uri != "" && found) print uri }' "$file" | head -n 1
  done
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v suite="$suite" '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $(i + 1) == suite) { print $i; exit } }'
}
mirror=$(configured_uri "$suite" | head -n 1)
security=$(configured_uri "$suite-security" | head -n 1)
[ -n "$mirror" ] || { echo "test_on_bare_debian.sh: no apt source of $suite here" >&2; exit 1; }

scratch=$(mktemp -d /var/tmp/jackreport-bare-debian.XXXXXX)
# The mounts are the namespace's alone and go with it, so what is left is plain folders.
trap 'rm -rf --one-file-system "$scratch"' EXIT
root=$scratch/root
started=$(date +%s)
echo "== a minimal Debian 12 from $mirror, in $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
  { tail -n 20 "$scratch/debootstrap.log"; exit 1; }
{
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
  [ -z "$security" ] || printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
} >"$root/etc/apt/sources.list.d/debian.sources"
rm -f "$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/srv/jackreport/main" "$root/srv/jackreport/shared"
echo "== set up in $(($(date +%s) - started)) s; the test command inside it"

status=0
JACKREPORT_ROOT=$root JACKREPORT_SOURCE=$source_dir JACKREPORT_SHARED=$shared \
  unshare --mount --propagation private bash -eu -c '
    root=$JACKREPORT_ROOT
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    mount --bind "$JACKREPORT_SOURCE" "$root/srv/jackreport/main"
    if [ -d "$JACKREPORT_SHARED" ]; then
      mount --bind "$JACKREPORT_SHARED" "$root/srv/jackreport/shared"
      mount -o remount,bind,ro "$root/srv/jackreport/shared"
    fi
    exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LANG=C.UTF-8 bash -c "cd /srv/jackreport/main && exec bash scripts/test.sh"
  ' || status=$?
echo "== the test command on a minimal Debian 12 ended with status $status after $(($(date +%s) - started)) s"
exit "$status"
