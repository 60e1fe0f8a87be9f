#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless
# under a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "${ZP_BUILD_DIR:-$root/build}"
xvfb-run -a -s "-screen 0 2560x1440x24" ctest --output-on-failure --timeout 1800 </dev/null
