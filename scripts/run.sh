#!/usr/bin/env bash
# Installs what is needed, builds, and starts Zone Painter in the current
# folder; PNG files given as arguments are opened.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
ZP_BUILD_TARGETS=zone_painter "$root/scripts/build.sh"
exec "${ZP_BUILD_DIR:-$root/build}/zone_painter" "$@"
