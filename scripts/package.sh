#!/usr/bin/env bash
# Makes a release in dist/, each part built afresh: jackreport-<version>-win32.zip (the Windows
# program, its README and its licence) and jackreport_<version>_amd64.deb (the Linux program, its
# manual page and its documents).
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev gzip dpkg-dev g++-mingw-w64-i686 \
  binutils-mingw-w64-i686

jobs=$(nproc 2>/dev/null || echo 2)
rm -rf build/package-win32 build/package-deb dist
mkdir dist

cmake --preset package-win32 >/dev/null
cmake --build --preset package-win32 --parallel "$jobs" >/dev/null
cp build/package-win32/jackreport-*-win32.zip dist/

cmake --preset package-deb >/dev/null
cmake --build --preset package-deb --parallel "$jobs" >/dev/null
(cd build/package-deb && cpack -G DEB -B "$PWD/../../dist" >/dev/null)
rm -rf dist/_CPack_Packages

ls -l dist
