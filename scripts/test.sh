#!/usr/bin/env bash
# Runs every test: the native suite with whole runs in a private /proc (also with real sound
# servers), the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows
# build with its tests under Wine, and the codec parser's fuzz target for a bounded time.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libgtest-dev googletest clang-format clang libclang-rt-dev util-linux \
  libpulse-dev pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon python3 \
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386

jobs=$(nproc 2>/dev/null || echo 2)
step() { printf '\n== %s\n' "$*"; }

step "format"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

for preset in native native-sanitize mingw fuzz; do
  step "$preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
step "all tests passed"
