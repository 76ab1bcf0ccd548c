#!/usr/bin/env bash
# check_arch_package.sh DIST FIXTURES: the Arch package as an Arch user makes it, the AUR's way.
# DIST's PKGBUILD is built with makepkg (as an ordinary user, which makepkg insists on) beside
# the release's source tarball, its sum checked and its check() run; the package's metadata and
# files are read with pacman -Qip and -Qlp; it is installed with pacman -U into a scratch root of
# the test's own, and the installed jackreport runs on a fixture machine in a private /proc
# (private_proc.sh). Debian has no Arch packages for the build to depend on, so makepkg is told
# not to look for them (--nodeps; the test command installs Debian's), and so is pacman (twice:
# a scratch root has no glibc package). Needs root (pacman -U), skipped (77) otherwise.
set -u
dist=$(realpath "$1")
fixtures=$2
. "$(dirname "$0")/../linux/private_proc.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: pacman -U installs as root"; exit 77; }

version=$(sed -n 's/^pkgver=//p' "$dist/PKGBUILD")
build=$work/build
mkdir -p "$build"
cp "$dist/PKGBUILD" "$dist/jackreport-$version.tar.gz" "$build/"
chown -R nobody "$build"
chmod 755 "$work"
(cd "$build" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env HOME="$build" makepkg --nodeps --noconfirm >"$work/makepkg.log" 2>&1) ||
  { fail "makepkg"; tail -n 40 "$work/makepkg.log"; exit 1; }
grep -q 'Starting check()' "$work/makepkg.log" || fail "makepkg ran no check()"
grep -q 'Validating source files with sha256sums' "$work/makepkg.log" &&
  grep -q "jackreport-$version.tar.gz ... Passed" "$work/makepkg.log" ||
  fail "makepkg did not check the tarball's sum"
package=$(ls "$build"/jackreport-"$version"-1-x86_64.pkg.tar.*)
[ -f "$package" ] || { fail "makepkg made no package"; exit 1; }

info=$(pacman -Qip "$package" 2>/dev/null)
field() { sed -n "s/^$1 *: //p" <<<"$info"; }
[ "$(field Name)" = jackreport ] || fail "Name: $(field Name)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
[ "$(field Licenses)" = MIT ] || fail "Licenses: $(field Licenses)"
[ "$(field 'Depends On')" = glibc ] || fail "Depends On: $(field 'Depends On')"
grep -q '^Optional Deps *: libpulse: ' <<<"$info" || fail "libpulse is not optional"
contents=$(pacman -Qlp "$package" 2>/dev/null | cut -d' ' -f2-)
for path in /usr/bin/jackreport /usr/share/man/man1/jackreport.1.gz \
  /usr/share/doc/jackreport/README.md /usr/share/licenses/jackreport/LICENSE; do
  grep -qxF "$path" <<<"$contents" || fail "the package has no $path"
done
for path in /usr/share/doc/jackreport/copyright /usr/share/doc/jackreport/changelog.gz; do
  grep -qxF "$path" <<<"$contents" && fail "the package holds Debian's $path"
done

# Installed into a root of the test's own, with a pacman configuration of its own, not this
# machine's.
root=$work/root
mkdir -p "$root/var/lib/pacman" "$root/var/cache/pacman/pkg"
printf '[options]\nArchitecture = auto\nSigLevel = Never\nLocalFileSigLevel = Never\n' \
  >"$work/pacman.conf"
pacman -U --noconfirm --nodeps --nodeps --config "$work/pacman.conf" --root "$root" \
  --dbpath "$root/var/lib/pacman" --cachedir "$root/var/cache/pacman/pkg" \
  --logfile "$work/pacman.log" --hookdir "$work/no-hooks" --gpgdir "$work/no-gpg" \
  "$package" >"$work/install.log" 2>&1 || { fail "pacman -U"; cat "$work/install.log"; exit 1; }
pacman -Q --root "$root" --dbpath "$root/var/lib/pacman" jackreport >/dev/null 2>&1 ||
  fail "pacman -Q finds no jackreport installed"
jackreport=$root/usr/bin/jackreport
run installed "$fixtures/desktop"
expect installed "$desktop_report" "" 0

[ "$failures" -eq 0 ] &&
  echo "$(basename "$package"): built from the tarball, checked, read, installed and run as expected"
exit $((failures > 0))
