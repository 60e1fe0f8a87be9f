#!/usr/bin/env bash
# Installs what is needed, builds into build/ (or $ZP_BUILD_DIR), and runs
# the unit and GUI suites headless under a virtual X server: a few minutes.
#
# With --full it then also runs the suite again built with AddressSanitizer
# and UndefinedBehaviorSanitizer (into build-asan/), the unit and GUI suites
# built with ThreadSanitizer (into build-tsan/), and each fuzz target for a
# short while on its seed corpus (scripts/fuzz.sh, $ZP_FUZZ_SECONDS each,
# 30 by default). CI runs the full one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

full=0
case "${1:-}" in
  "") ;;
  --full) full=1 ;;
  *) echo "usage: $0 [--full]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"

# Each test case runs in a process of its own. The GUI cases take the one
# display in turn while the unit cases run beside them.
run_suite() {
  local dir=$1
  shift
  (cd "$dir" && xvfb-run -a -s "-screen 0 2560x1440x24" \
     ctest --output-on-failure --timeout 900 -j"$(nproc)" "$@" </dev/null)
}

"$root/scripts/build.sh"
run_suite "${ZP_BUILD_DIR:-$root/build}"
[ "$full" = 1 ] || exit 0

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ZP_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DZP_SANITIZE=ON -DZP_BUILD_BENCH=OFF
# Full allocation stacks, so that the system library suppressions match
# only what those libraries allocate themselves.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan-system-libraries.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite "$root/build-asan"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

echo "== The unit and GUI suites under ThreadSanitizer"
# Only the two suites: the rest gains nothing from it and takes long to build.
tsan=$root/build-tsan
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" -DZP_TSAN=ON -DZP_BUILD_BENCH=OFF >/dev/null
cmake --build "$tsan" -j"$(nproc)" --target unit_tests gui_tests
# Any report in the program's own code ends its test with a failure.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/tsan-system-libraries.supp"
run_suite "$tsan" -L "unit|gui"
unset TSAN_OPTIONS

echo "== Fuzz targets on their seed corpora"
"$root/scripts/fuzz.sh" "${ZP_FUZZ_SECONDS:-30}"
