#!/usr/bin/env bash
# check_debian_package.sh DEB FIXTURES: the Debian package as a user meets it. Its fields; then
# installed with dpkg -i, jackreport runs from PATH (on a fixture machine in a private /proc,
# private_proc.sh) and `man jackreport` shows its page; then dpkg -r leaves nothing behind.
# The install and the removal happen in a mount namespace of the check's own, where /usr, /var
# and /etc are overlays whose changes stay in a tmpfs: the system's own files and package
# database are left as they were, a jackreport installed there included. Needs root (skipped,
# 77, otherwise).
set -u
deb=$1
fixtures=$2
jackreport=jackreport  # from PATH, once installed

if [ -z "${JACKREPORT_SCRATCH_SYSTEM:-}" ]; then
  . "$(dirname "$0")/../private_namespace.sh"
  require_private_mount_namespace
  before=$(sha256sum /var/lib/dpkg/status)
  unshare --mount --propagation private bash -c '
    set -e
    changes=$(mktemp -d)
    mount -t tmpfs jackreport-scratch "$changes"
    for dir in /usr /var /etc; do
      mkdir -p "$changes$dir/upper" "$changes$dir/work"
      mount -t overlay jackreport-scratch \
        -o "lowerdir=$dir,upperdir=$changes$dir/upper,workdir=$changes$dir/work" "$dir"
    done
    exec env JACKREPORT_SCRATCH_SYSTEM=1 bash "$0" "$@"' "$0" "$@"
  status=$?
  [ "$(sha256sum /var/lib/dpkg/status)" = "$before" ] ||
    { echo "FAIL: the system's package database changed"; status=1; }
  exit "$status"
fi

. "$(dirname "$0")/../linux/private_proc.sh"
installed=no
trap '[ "$installed" = no ] || dpkg -r jackreport >/dev/null; rm -rf "$work"' EXIT

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = jackreport ] || fail "Package: $(field Package)"
[ "$(basename "$deb")" = "jackreport_$(field Version)_amd64.deb" ] || fail "file name or Version"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
grep -qE '^[^<>]+ <[^@<>]+@[^@<>]+>$' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
grep -qE '^libc6 \(>= [0-9.]+\)$' <<<"$(field Depends)" || fail "Depends: $(field Depends)"
description=$(field Description)
summary=$(head -n 1 <<<"$description")
[ -n "$summary" ] && [ "$(wc -l <<<"$description")" -gt 1 ] || fail "no short and long description"
[ "$(sed -n 2p <<<"$description" | sed 's/^ //')" != "$summary" ] ||
  fail "the long description repeats the short one"

lintian_tags=$(lintian "$deb" 2>/dev/null)
grep -q '^E: ' <<<"$lintian_tags" && fail "lintian: $(grep '^E: ' <<<"$lintian_tags")"
[ -z "$lintian_tags" ] || echo "lintian: $lintian_tags"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
for path in /usr/bin/jackreport /usr/share/man/man1/jackreport.1.gz \
  /usr/share/doc/jackreport/copyright /usr/share/doc/jackreport/changelog.gz \
  /usr/share/doc/jackreport/README.md /usr/share/doc/jackreport/CHANGELOG.md; do
  grep -qxF "$path" <<<"$contents" || fail "the package has no $path"
done

# A jackreport the system holds is replaced here alone.
dpkg -i "$deb" >/dev/null || { fail "dpkg -i"; exit 1; }
installed=yes
[ "$(command -v jackreport)" = /usr/bin/jackreport ] || fail "jackreport is not on PATH"
run installed "$fixtures/desktop"
expect installed "$desktop_report" "" 0
man -P cat jackreport 2>/dev/null | grep -q "jackreport - report the physical jacks" ||
  fail "man jackreport shows no page"

dpkg -r jackreport >/dev/null || fail "dpkg -r"
installed=no
while read -r path; do
  [ -n "$path" ] && [ "${path%/}" = "$path" ] && [ -e "$path" ] && fail "left behind: $path"
done <<<"$contents"
[ ! -e /usr/share/doc/jackreport ] || fail "left behind: /usr/share/doc/jackreport"
dpkg-query -W -f='${Status}' jackreport 2>/dev/null | grep -q 'ok installed' &&
  fail "still installed"

[ "$failures" -eq 0 ] && echo "$(basename "$deb"): fields, install, run, manual page and removal as expected"
exit $((failures > 0))
