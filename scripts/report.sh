#!/usr/bin/env bash
# Builds jackreport natively and prints the report of this machine's default audio output.
set -eu
cd "$(dirname "$0")/.."
. scripts/prerequisites.sh
require_packages cmake g++ make libpulse-dev
cmake --preset release >/dev/null
cmake --build --preset release --parallel >/dev/null
exec build/release/jackreport "$@"
