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

if [ "$full" = 1 ]; then "$root/scripts/setup.sh" --full; else "$root/scripts/setup.sh"; fi

# Each test program runs as a few entries, each a process with its share
# of the cases. The GUI entries each take one of a few virtual X displays
# (one per core), so that they run side by side without seeing each
# other's windows, while the unit entries run beside them.
displays=()
display_pids=()
start_displays() {
  local count i fd_file
  count=$(nproc)
  [ "$count" -lt 2 ] && count=2
  for ((i = 0; i < count; i++)); do
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    display_pids+=($!)
    for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
    displays+=("$(tr -d '[:space:]' <"$fd_file")")
    rm -f "$fd_file"
  done
}
stop_displays() {
  [ ${#display_pids[@]} -eq 0 ] || kill "${display_pids[@]}" 2>/dev/null || true
}
trap stop_displays EXIT

run_suite() {
  local dir=$1
  shift
  (cd "$dir" && DISPLAY=":${displays[0]}" ZP_TEST_DISPLAYS="${displays[*]}" \
     ctest --output-on-failure --timeout 900 -j"$(( $(nproc) + 1 ))" "$@" </dev/null)
}

"$root/scripts/build.sh" -DZP_BUILD_BENCH=OFF
start_displays
if [ "$full" = 1 ]; then
  run_suite "${ZP_BUILD_DIR:-$root/build}"
else
  # The Debian package's checks need lintian and man: the full run's.
  run_suite "${ZP_BUILD_DIR:-$root/build}" -LE package
  exit 0
fi

# Under the sanitizers every GUI case is several times slower: they take
# one display in turn, so that timing never depends on a crowded machine.
displays=("${displays[0]}")

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
# The benchmarks are built here too, so that a full run also checks that
# they compile.
ZP_BUILD_DIR="$root/build-asan" ZP_BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" -DZP_SANITIZE=ON -DZP_BUILD_BENCH=ON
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
