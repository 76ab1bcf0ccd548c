#!/usr/bin/env bash
# check_rpm_package.sh RPM FIXTURES: the RPM as a user of Fedora or openSUSE meets it. rpmlint
# finds no errors (but that it is unsigned: a release is checked against its SHA256SUMS); its
# fields and files; then installed with rpm into a scratch root of the test's own (rpm --root,
# without this system's packages to depend on), the installed jackreport runs on a fixture
# machine in a private /proc (private_proc.sh). Needs root, skipped (77) otherwise.
set -u
rpm_file=$(realpath "$1")
fixtures=$2
. "$(dirname "$0")/../linux/private_proc.sh"

cat >"$work/rpmlintrc" <<'RC'
addFilter("no-signature")
RC
lint=$(rpmlint --rpmlintrc "$work/rpmlintrc" "$rpm_file" 2>&1)
grep -E ': E: ' <<<"$lint" && fail "rpmlint found errors"
grep -qE '[0-9]+ errors?, ' <<<"$lint" || fail "rpmlint said nothing: $lint"

field() { rpm -qp --queryformat "%{$1}" "$rpm_file" 2>/dev/null; }
[ "$(field NAME)" = jackreport ] || fail "Name: $(field NAME)"
[ "$(basename "$rpm_file")" = "jackreport-$(field VERSION)-$(field RELEASE).x86_64.rpm" ] ||
  fail "file name, Version or Release"
[ "$(field LICENSE)" = MIT ] || fail "License: $(field LICENSE)"
[ "$(field BUILDHOST)" = reproducible ] || fail "Build Host: $(field BUILDHOST)"
rpm -qp --requires "$rpm_file" 2>/dev/null | grep -q '^libc\.so\.6(GLIBC_' ||
  fail "the run-time dependencies on glibc were not found"
contents=$(rpm -qlp "$rpm_file" 2>/dev/null)
for path in /usr/bin/jackreport /usr/share/man/man1/jackreport.1.gz \
  /usr/share/doc/jackreport/README.md /usr/share/doc/jackreport/CHANGELOG.md \
  /usr/share/doc/jackreport/copyright; do
  grep -qxF "$path" <<<"$contents" || fail "the package has no $path"
done
for path in /usr/share/man /usr/share/man/man1 /usr/bin; do
  grep -qxF "$path" <<<"$contents" && fail "the package owns the system's $path"
done

root=$work/root
mkdir -p "$root"
# Debian's rpm says, on standard error, that it is not how Debian installs packages.
rpm --root "$root" --initdb && rpm --root "$root" --nodeps -i "$rpm_file" 2>"$work/install.err" ||
  { fail "rpm -i"; cat "$work/install.err"; exit 1; }
rpm --root "$root" -q jackreport >/dev/null || fail "rpm -q finds no jackreport installed"
jackreport=$root/usr/bin/jackreport
run installed "$fixtures/desktop"
expect installed "$desktop_report" "" 0

[ "$failures" -eq 0 ] && echo "$(basename "$rpm_file"): lint, fields, files, install and run as expected"
exit $((failures > 0))
