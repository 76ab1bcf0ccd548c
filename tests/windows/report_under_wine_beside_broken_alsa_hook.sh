#!/usr/bin/env bash
# report_under_wine_beside_broken_alsa_hook.sh WINE_RUN STATE_DIR EXE: the whole runs of
# report_under_wine.sh on a machine whose ALSA configuration is broken: in a mount namespace of
# the test's own, /etc/alsa/conf.d holds a hook whose module is not installed, as on a machine
# where a sound server's ALSA plugin lacks its 32-bit half. The machine's own /etc is not
# changed. Needs root (unshare -m); skipped otherwise.
set -u
. "$(dirname "$0")/../private_namespace.sh"
require_private_mount_namespace
if [ ! -d /etc/alsa/conf.d ]; then
  echo "SKIP: this machine has no /etc/alsa/conf.d to hide"
  exit 77
fi
hooks=$(mktemp -d)
trap 'rm -rf "$hooks"' EXIT
cat >"$hooks/99-missing-module.conf" <<'CONF'
hook_func.jackreport_missing_module {
	lib "libasound_module_conf_jackreport_not_installed.so"
	func "conf_jackreport_not_installed"
}
@hooks [
	{
		func jackreport_missing_module
		files [ "/nonexistent/jackreport.conf" ]
		errors false
	}
]
CONF
unshare -m --propagation private bash -c \
  'mount --bind "$1" /etc/alsa/conf.d || exit 1; shift; exec bash "$@"' \
  isolate "$hooks" "$(dirname "$0")/report_under_wine.sh" "$@"
