#!/usr/bin/env bash
# Runs every test: the native suite with whole runs in a private /proc (also with real sound
# servers) and on a real kernel in a virtual machine, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build with its tests under Wine, the fuzz targets of
# the parsers and rules for a bounded time, the set-up of each system the scripts know, and the
# release: the source tarball, the zip, the .deb, the .rpm and the Arch package's PKGBUILD made
# as scripts/package.sh makes them, then checked as users meet them (the Arch package built
# from the tarball with makepkg), and made twice more, elsewhere, to show that it is rebuilt bit
# for bit.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages git cmake g++ make libgtest-dev googletest clang-format clang libclang-rt-dev util-linux \
  libpulse-dev pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon python3 \
  libasound2 libasound2-plugins alsa-utils \
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 \
  gzip dpkg-dev rpm rpmlint zip lintian man-db mandoc groff unzip \
  makepkg pacman-package-manager libarchive-tools fakeroot \
  qemu-system-x86 linux-image-amd64 busybox-static kmod udev

jobs=$(nproc 2>/dev/null || echo 2)
step() { printf '\n== %s\n' "$*"; }

# failed_tests BUILD: when a suite fails, its last lines say which tests failed and why: each
# failed test's name and the last 40 lines of its output, from CTest's log.
failed_tests() {
  printf '\n== which tests failed, and why\n'
  awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3; n = 0 }
    /^Test Failed\./ {
      printf "--- %s\n", name
      for (i = (n > 40 ? n - 40 : 0); i < n; i++) print lines[i]
    }
    { lines[n++] = $0 }' "$1/Testing/Temporary/LastTest.log"
}

# check SCRIPT ARG...: one of the release's checks. One that cannot run here (status 77: it
# needs root) says why and is counted as skipped, as ctest counts such tests, so an ordinary
# user's run goes on to the rest.
skipped=()
check() {
  local status=0
  bash "$@" || status=$?
  if [ "$status" -eq 77 ]; then
    skipped+=("$(basename "$1")")
    return 0
  fi
  return "$status"
}

step "format"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

for preset in native native-sanitize mingw fuzz; do
  step "$preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs" || { failed_tests "build/$preset"; exit 1; }
done
step "release"
bash scripts/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package-win32/CMakeCache.txt)
check tests/packaging/check_debian_package.sh "dist/jackreport_${version}_amd64.deb" \
  tests/linux/asound
check tests/packaging/check_rpm_package.sh "dist/jackreport-${version}-1.x86_64.rpm" \
  tests/linux/asound
check tests/packaging/check_arch_package.sh dist tests/linux/asound
# The zip as shipped, through the mingw build's test server and Wine prefix.
check tests/windows/report_with_test_audio_server.sh cmake/wine-run.sh \
  build/mingw/wine-test-audio-server "dist/jackreport-${version}-win32.zip" \
  build/mingw/tests/jackreport_test_audio_server.dll i686-w64-mingw32-windres "$version"

step "the release, rebuilt bit for bit"
bash scripts/check_reproducible.sh

if [ ${#skipped[@]} -gt 0 ]; then
  step "all tests passed but the skipped ones (ctest lists its own above): ${skipped[*]}"
else
  step "all tests passed"
fi
