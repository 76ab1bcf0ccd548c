#!/usr/bin/env bash
# Makes a release in dist/, each part built afresh: jackreport-<version>.tar.gz (the source),
# jackreport-<version>-win32.zip (the Windows program, its README and its licence),
# jackreport_<version>_amd64.deb and jackreport-<version>-1.x86_64.rpm (the Linux program, its
# manual page and its documents), the Arch package's PKGBUILD and .SRCINFO, which build it from
# the tarball, and SHA256SUMS. The same source gives the same bytes, wherever and whenever it
# is built, by whomever.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev gzip dpkg-dev rpm zip g++-mingw-w64-i686 \
  binutils-mingw-w64-i686 tar makepkg util-linux

# One time for every file of the release: SOURCE_DATE_EPOCH when it is set, else the last
# commit's, else (a source tree without git) noon of the release day written in
# packaging/CMakeLists.txt. The compilers, the linkers, CPack and the zip all take it from here.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    release_date=$(sed -n 's/^set(JACKREPORT_RELEASE_DATE "\(.*\)")$/\1/p' packaging/CMakeLists.txt)
    SOURCE_DATE_EPOCH=$(date -d "$release_date" +%s)
  fi
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
# Files and folders get the same permissions whatever the caller's umask.
umask 022

jobs=$(nproc 2>/dev/null || echo 2)
rm -rf build/package-win32 build/package-deb dist
mkdir dist

cmake --preset package-win32 >/dev/null
cmake --build --preset package-win32 --parallel "$jobs" >/dev/null
cp build/package-win32/jackreport-*-win32.zip dist/

cmake --preset package-deb >/dev/null
cmake --build --preset package-deb --parallel "$jobs" >/dev/null
(cd build/package-deb && cpack -G DEB -B "$PWD/../../dist" >/dev/null &&
  cpack -G RPM -B "$PWD/../../dist" >/dev/null)
rm -rf dist/_CPack_Packages

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package-deb/CMakeCache.txt)

# The source: the tree's files (git's list of them in a checkout, otherwise every file but the
# builds', as in a tree unpacked from this tarball), in one order, with one time, owner and
# mode for each, whoever checked them out with whatever umask.
source_files() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    git ls-files -z
  else
    find . \( -path ./build -o -path ./dist \) -prune -o \( -type f -o -type l \) -printf '%P\0'
  fi
}
tarball=jackreport-$version.tar.gz
source_files | LC_ALL=C sort -z |
  tar --create --no-recursion --null --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 \
    --group=0 --numeric-owner --mode='u=rwX,go=rX' --transform="s|^|jackreport-$version/|" \
    --files-from=- |
  gzip -9n >"dist/$tarball"

# The Arch package's files, as the AUR takes them: the PKGBUILD with the tarball's sum, and the
# .SRCINFO that makepkg makes from it (as an ordinary user: makepkg refuses root).
sum=$(sha256sum "dist/$tarball" | cut -d' ' -f1)
grep -qx "pkgver=$version" packaging/arch/PKGBUILD ||
  { echo "package.sh: packaging/arch/PKGBUILD is not of version $version" >&2; exit 1; }
sed "s/^sha256sums=('SKIP')\$/sha256sums=('$sum')/" packaging/arch/PKGBUILD >dist/PKGBUILD
srcinfo=$(mktemp -d)
cp dist/PKGBUILD "$srcinfo/"
chmod -R a+rX "$srcinfo"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown -R nobody "$srcinfo"
fi
(cd "$srcinfo" && env HOME="$srcinfo" "${as_user[@]}" makepkg --printsrcinfo) >dist/.SRCINFO ||
  { rm -rf "$srcinfo"; echo "package.sh: makepkg --printsrcinfo failed" >&2; exit 1; }
rm -rf "$srcinfo"

(cd dist && sha256sum "$tarball" jackreport-*-win32.zip jackreport_*.deb jackreport-*.rpm \
  PKGBUILD .SRCINFO >SHA256SUMS)
ls -lA dist
