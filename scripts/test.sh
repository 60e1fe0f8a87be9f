#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless
# under a virtual X server. Then runs the suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer (into build-asan/), and
# each fuzz target for a short while on its seed corpus (scripts/fuzz.sh,
# $ZP_FUZZ_SECONDS each, 30 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

run_suite() {
  (cd "$1" && xvfb-run -a -s "-screen 0 2560x1440x24" ctest --output-on-failure --timeout 1800 </dev/null)
}

"$root/scripts/build.sh"
run_suite "${ZP_BUILD_DIR:-$root/build}"

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ZP_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DZP_SANITIZE=ON -DZP_BUILD_BENCH=OFF
# Full allocation stacks, so that the system library suppressions match
# only what those libraries allocate themselves.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan-system-libraries.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite "$root/build-asan"

echo "== Fuzz targets on their seed corpora"
"$root/scripts/fuzz.sh" "${ZP_FUZZ_SECONDS:-30}"
