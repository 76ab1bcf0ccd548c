#!/usr/bin/env bash
# check_distribution_flags.sh SOURCE: the release preset, as a packager's build runs it, builds
# with the distribution's CFLAGS, CXXFLAGS and LDFLAGS and keeps the project's own warnings and
# hardening beside them. Two sets of flags: Arch's makepkg defaults (which fortify at level 3
# themselves) and Debian's dpkg-buildflags (CPPFLAGS joined to the compiler's, as debhelper
# does), each with a marker that must reach the compiler and the linker. Each build is a fresh
# one in a folder of its own.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

arch_cflags='-march=x86-64 -mtune=generic -O2 -pipe -fno-plt -fexceptions -Wp,-D_FORTIFY_SOURCE=3 -Wformat -Werror=format-security -fstack-clash-protection -fcf-protection'
arch_ldflags='-Wl,-O1 -Wl,--sort-common -Wl,--as-needed -Wl,-z,relro -Wl,-z,now'
if command -v dpkg-buildflags >/dev/null; then
  debian_cflags="$(DEB_BUILD_MAINT_OPTIONS= dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  debian_ldflags=$(dpkg-buildflags --get LDFLAGS)
fi

# build NAME CFLAGS LDFLAGS: the release preset's build with them, and its checks.
build() {
  local name=$1 marker="-DJACKREPORT_MARKER_$1" ldmarker="-Wl,--defsym=jackreport_marker_$1=0"
  local binary=$work/$name/jackreport
  if ! env CFLAGS="$2 $marker" CXXFLAGS="$2 $marker" LDFLAGS="$3 $ldmarker" \
    cmake -S "$source_dir" --preset release -B "$work/$name" >"$work/$name.log" 2>&1 ||
    ! cmake --build "$work/$name" --parallel >>"$work/$name.log" 2>&1; then
    fail "$name: the build failed"
    tail -n 20 "$work/$name.log"
    return
  fi
  local compile link
  compile=$(cat "$work/$name/CMakeFiles/jackreport_core.dir/flags.make")
  link=$(cat "$work/$name/CMakeFiles/jackreport.dir/link.txt")
  grep -qF -- "$marker" <<<"$compile" || fail "$name: CXXFLAGS did not reach the compiler"
  grep -qF -- "$ldmarker" <<<"$link" || fail "$name: LDFLAGS did not reach the linker"
  local flag
  for flag in -Wall -Wextra -Wpedantic -Werror -fstack-protector-strong _FORTIFY_SOURCE; do
    grep -qF -- "$flag" <<<"$compile" || fail "$name: the compiler lost $flag"
  done
  grep -qF -- "-Wl,-z,relro,-z,now" <<<"$link" || fail "$name: the linker lost -z,relro,-z,now"
  readelf -d "$binary" | grep -q 'BIND_NOW' || fail "$name: not bound immediately"
  readelf -l "$binary" | grep -q 'GNU_RELRO' || fail "$name: no RELRO segment"
  readelf -h "$binary" | grep -q 'DYN' || fail "$name: not position-independent"
}

build arch "$arch_cflags" "$arch_ldflags"
[ -n "${debian_cflags:-}" ] && build debian "$debian_cflags" "$debian_ldflags"
[ "$failures" -eq 0 ] && echo "the distributions' flags and the project's own reach the release build"
exit $((failures > 0))
