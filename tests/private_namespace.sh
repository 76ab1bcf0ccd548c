# Sourced by the tests that make a mount namespace with private propagation (a private /proc, a
# system's files bound over this one's): `require_private_mount_namespace` exits 77, skipped,
# saying why, where none can be made.
require_private_mount_namespace() {
  local why
  why=$(unshare -m --propagation private true 2>&1) && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: a private mount namespace needs root (unshare -m)"
  elif ! mountpoint -q /; then
    echo "SKIP: this system's root folder is not a mount point (a chroot, or a container made" \
      "like one), so no mount namespace with private propagation can be made here; bind the" \
      "root onto itself first, as scripts/test_on_bare_debian.sh does"
  else
    echo "SKIP: no private mount namespace can be made here: $why"
  fi
  exit 77
}
