#!/usr/bin/env bash
# check_rpm_package.sh RPM FIXTURES: the RPM as a user of Fedora or openSUSE meets it. rpmlint, with
# the configuration Debian ships, says exactly what docs/releasing.md explains: that it is
# unsigned (a release is checked against its SHA256SUMS), has no packager (Fedora's guidelines
# name none) and no home page, and what that configuration and rpmlint 2.4 itself make of a
# manual page compressed with gzip and of the MIT licence; its fields and files, the licence
# marked as its licence and no Debian file among them; then installed with rpm into a scratch
# root of the test's own (rpm --root, without this system's packages to depend on), the
# installed jackreport runs on a fixture machine in a private /proc (private_proc.sh). Needs
# root, skipped (77) otherwise.
set -u
rpm_file=$(realpath "$1")
fixtures=$2
. "$(dirname "$0")/../linux/private_proc.sh"

lint=$(rpmlint "$rpm_file" 2>&1)
grep -qE '[0-9]+ errors?, ' <<<"$lint" || fail "rpmlint said nothing: $lint"
said=$(grep -E ': [EW]: ' <<<"$lint" | sed -E 's/^[^:]*: ([EW]: [^ ]+).*/\1/' | sort)
explained='E: no-packager-tag
E: no-signature
W: invalid-license
W: manpage-not-compressed
W: no-manual-page-for-binary
W: no-url-tag'
[ "$said" = "$explained" ] || { fail "rpmlint: not the findings docs/releasing.md explains"; echo "$lint"; }

field() { rpm -qp --queryformat "%{$1}" "$rpm_file" 2>/dev/null; }
[ "$(field NAME)" = jackreport ] || fail "Name: $(field NAME)"
[ "$(basename "$rpm_file")" = "jackreport-$(field VERSION)-$(field RELEASE).x86_64.rpm" ] ||
  fail "file name, Version or Release"
[ "$(field LICENSE)" = MIT ] || fail "License: $(field LICENSE)"
[ "$(field BUILDHOST)" = reproducible ] || fail "Build Host: $(field BUILDHOST)"
[ "$(field SUMMARY)" = "Report the physical jacks of the default audio output" ] ||
  fail "Summary: $(field SUMMARY)"
[ "$(field PACKAGER)" = "(none)" ] || fail "Packager: $(field PACKAGER)"
[ "$(field PREFIXES)" = "(none)" ] || fail "relocatable: $(field PREFIXES)"
[ "$(rpm -qp --licensefiles "$rpm_file" 2>/dev/null)" = /usr/share/licenses/jackreport/LICENSE ] ||
  fail "the licence is not marked as one: $(rpm -qp --licensefiles "$rpm_file" 2>/dev/null)"
rpm -qp --changelog "$rpm_file" 2>/dev/null | grep -q "^- Release $(field VERSION):" ||
  fail "the changelog is not the RPM's own"
rpm -qp --requires "$rpm_file" 2>/dev/null | grep -q '^libc\.so\.6(GLIBC_' ||
  fail "the run-time dependencies on glibc were not found"
contents=$(rpm -qlp "$rpm_file" 2>/dev/null)
for path in /usr/bin/jackreport /usr/share/man/man1/jackreport.1.gz \
  /usr/share/doc/jackreport/README.md /usr/share/doc/jackreport/CHANGELOG.md \
  /usr/share/licenses/jackreport/LICENSE; do
  grep -qxF "$path" <<<"$contents" || fail "the package has no $path"
done
# Debian's own files are no RPM's.
for path in /usr/share/doc/jackreport/copyright /usr/share/doc/jackreport/changelog.gz; do
  grep -qxF "$path" <<<"$contents" && fail "the package holds Debian's $path"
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
