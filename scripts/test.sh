#!/usr/bin/env bash
# Runs every test: the native suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the Windows build with its tests under Wine.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libgtest-dev clang-format \
  g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386

jobs=$(nproc 2>/dev/null || echo 2)
step() { printf '\n== %s\n' "$*"; }

step "format"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

for preset in native native-sanitize mingw; do
  step "$preset"
  cmake --preset "$preset" -DJACKREPORT_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
step "all tests passed"
