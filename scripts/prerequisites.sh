# Sourced by the scripts beside it: require_packages PACKAGE... makes sure Debian's packages are
# installed, installing what is missing when run as root on Debian or Ubuntu, and otherwise
# saying what is needed.

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

require_packages() {
  local missing=() package
  if ! command -v dpkg-query >/dev/null; then
    echo "jackreport: not a Debian or Ubuntu system; please install the equivalents of: $*" >&2
    return 0
  fi
  for package in "$@"; do
    package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "jackreport: these packages are needed; as root, run:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    return 1
  fi
  # Wine's 32-bit half comes from the i386 architecture.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  echo "jackreport: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
