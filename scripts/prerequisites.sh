# Sourced by the scripts beside it. It knows the system from /etc/os-release (its ID, then its
# ID_LIKE) and how that system's own tool sees and installs packages:
#   require_build_packages  makes sure the build's packages, in the system's own names, are
#                           installed;
#   require_packages PACKAGE...
#                           the same for Debian's packages (the test command's Wine, MinGW and
#                           QEMU set-up is Debian's and Ubuntu's).
# As root, what is missing is installed with the system's tool; otherwise one line gives the
# command to run as root, and the function fails. On a system it does not know, it names the
# packages in Debian's words and lets the build be tried.

# The systems, by the words of ID and ID_LIKE that name them or their kin.
package_system_of() {
  local word
  for word in "$@"; do
    case $word in
      debian | ubuntu) echo debian; return ;;
      fedora | rhel | centos) echo fedora; return ;;
      opensuse* | suse | sles) echo opensuse; return ;;
      arch) echo arch; return ;;
    esac
  done
}

# A value of /etc/os-release, read as text (the file is not run).
os_release_value() {
  sed -n "s/^$1=//p" /etc/os-release 2>/dev/null | head -n 1 | tr -d "\"'"
}

# For each system: what the build needs, how to see whether a package is there (Debian's, below,
# also needs the package's state read), how to install.
declare -A build_packages=(
  [debian]="cmake g++ make libpulse-dev"
  [fedora]="cmake gcc-c++ make pulseaudio-libs-devel"
  [opensuse]="cmake gcc-c++ make libpulse-devel"
  [arch]="cmake gcc make libpulse"
)
declare -A package_query=(
  [fedora]="rpm -q"
  [opensuse]="rpm -q"
  [arch]="pacman -Q"
)
declare -A package_install=(
  [debian]="apt-get install -y -qq --no-install-recommends"
  [fedora]="dnf install -y"
  [opensuse]="zypper --non-interactive install"
  [arch]="pacman -S --needed --noconfirm"
)

# shellcheck disable=SC2046  # ID_LIKE is a list of words
package_system=$(package_system_of $(os_release_value ID) $(os_release_value ID_LIKE))

package_installed() {
  case $package_system in
    debian) dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' ;;
    *) ${package_query[$package_system]} "$1" >/dev/null 2>&1 ;;
  esac
}

# install_packages PACKAGE...: the missing ones of these, in the system's names, installed.
install_packages() {
  local missing=() package
  for package in "$@"; do
    package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local install=${package_install[$package_system]}
  if [ "$(id -u)" -ne 0 ]; then
    echo "jackreport: missing packages; as root, run: sudo $install ${missing[*]}" >&2
    return 1
  fi
  echo "jackreport: installing ${missing[*]}" >&2
  if [ "$package_system" = debian ]; then
    # Wine's 32-bit half comes from the i386 architecture.
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
      ! dpkg --print-foreign-architectures | grep -qx i386; then
      dpkg --add-architecture i386
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && $install "${missing[@]}" >/dev/null
  else
    $install "${missing[@]}" >/dev/null
  fi
}

require_build_packages() {
  if [ -z "$package_system" ]; then
    echo "jackreport: not a system whose packages this script knows; please install the" \
      "equivalents of: ${build_packages[debian]}" >&2
    return 0
  fi
  # shellcheck disable=SC2086  # a list of package names
  install_packages ${build_packages[$package_system]}
}

require_packages() {
  case $package_system in
    debian) install_packages "$@" ;;
    "")
      echo "jackreport: not a system whose packages this script knows; please install the" \
        "equivalents of: $*" >&2
      ;;
    *)
      echo "jackreport: this needs Debian or Ubuntu (its Wine, MinGW and QEMU set-up is theirs);" \
        "to build alone here, install: ${build_packages[$package_system]}" >&2
      return 1
      ;;
  esac
}
