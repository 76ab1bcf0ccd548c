#!/usr/bin/env bash
# Makes a release in dist/, each part built afresh: jackreport-<version>-win32.zip (the Windows
# program, its README and its licence), jackreport_<version>_amd64.deb and
# jackreport-<version>-1.x86_64.rpm (the Linux program, its manual page and its documents) and
# SHA256SUMS. The same source gives the same bytes, wherever
# and whenever it is built, by whomever.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev gzip dpkg-dev rpm zip g++-mingw-w64-i686 \
  binutils-mingw-w64-i686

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

(cd dist && sha256sum jackreport-*-win32.zip jackreport_*.deb jackreport-*.rpm >SHA256SUMS)
ls -l dist
