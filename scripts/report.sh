#!/usr/bin/env bash
# Builds jackreport natively and prints the report of this machine's default audio output.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_build_packages
cmake --preset release >/dev/null
cmake --build --preset release --parallel >/dev/null
exec build/release/jackreport "$@"
