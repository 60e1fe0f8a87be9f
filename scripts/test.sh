#!/usr/bin/env bash
# Installs what is needed, builds into build/ (or $ZP_BUILD_DIR), and runs
# the unit, GUI, command-line and install suites headless under virtual X
# servers: the quick run.
#
# With --full it then also checks the Debian package (lintian, man), runs
# the suite again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-asan/), the unit cases and the GUI cases that start the
# program's threads built with ThreadSanitizer (into build-tsan/), and each
# fuzz target for a short while on its seed corpus (scripts/fuzz.sh,
# $ZP_FUZZ_SECONDS each, 30 by default). CI runs the full one. Each stage's
# time is printed as it ends and again at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

full=0
case "${1:-}" in
  "") ;;
  --full) full=1 ;;
  *) echo "usage: $0 [--full]" >&2; exit 2 ;;
esac

stage_times=()
run_start=$SECONDS
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  stage_times+=("$(printf '%5d s  %s' $((SECONDS - start)) "$name")")
  echo "== $name: $((SECONDS - start)) s"
}
print_stage_times() {
  [ ${#stage_times[@]} -eq 0 ] && return
  echo "== Time of each stage"
  printf '%s\n' "${stage_times[@]}"
  printf '%5d s  in all\n' $((SECONDS - run_start))
}

# One virtual display per core: ctest gives each GUI entry a free one (a
# resource in the file below, see tests/on-display.sh), so that GUI entries
# run side by side without seeing each other's windows, while the unit
# entries run beside them.
scratch=$(mktemp -d)
display_pids=()
display_resources=$scratch/displays.json
start_displays() {
  local count i fd_file ids=()
  count=$(nproc)
  [ "$count" -lt 2 ] && count=2
  for ((i = 0; i < count; i++)); do
    fd_file=$scratch/display$i
    Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    display_pids+=($!)
    for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
    ids+=("{\"id\": \"$(tr -d '[:space:]' <"$fd_file")\", \"slots\": 1}")
  done
  local joined
  joined=$(IFS=,; echo "${ids[*]}")
  echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"display\": [$joined]}]}" >"$display_resources"
}
finish() {
  [ ${#display_pids[@]} -eq 0 ] || kill "${display_pids[@]}" 2>/dev/null || true
  rm -rf "$scratch"
  print_stage_times
}
trap finish EXIT

# The slowest cases of a run, from the times each entry keeps, so that a
# case that grows shows before it costs a run its time limit.
print_slowest_cases() {
  local times=$1/case-times
  [ -d "$times" ] || return 0
  echo "Slowest cases:"
  awk -F'"' '/"name": /{name=$4} /"time": /{time=$4} /"classname": /{sub(/s$/, "", time); printf "%8.2f s  %s.%s\n", time, $4, name}' \
    "$times"/*.json | sort -rn | awk 'NR <= 12'
}

# Each test program runs as a few entries, each a process with its share of
# the cases.
run_suite() {
  local dir=$1
  shift
  rm -rf "$dir/case-times"
  local status=0
  (cd "$dir" && ctest --output-on-failure --timeout 900 -j"$(($(nproc) + 1))" \
     --resource-spec-file "$display_resources" "$@" </dev/null) || status=$?
  print_slowest_cases "$dir"
  return $status
}

if [ "$full" = 1 ]; then
  stage "Set-up" "$root/scripts/setup.sh" --full
else
  stage "Set-up" "$root/scripts/setup.sh"
fi
start_displays
stage "Build" "$root/scripts/build.sh" -DZP_BUILD_BENCH=OFF
# The Debian package's checks need lintian and man: the full run's.
stage "Quick suite" run_suite "${ZP_BUILD_DIR:-$root/build}" -LE package
[ "$full" = 1 ] || exit 0
stage "Debian package" run_suite "${ZP_BUILD_DIR:-$root/build}" -L package

# The sanitizer builds keep line tables only: enough for every report's
# stack, in a fraction of full debug information's compile time.
sanitizer_flags=-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

# The benchmarks are built here too, so that a full run also checks that
# they compile.
stage "AddressSanitizer build" env ZP_BUILD_DIR="$root/build-asan" ZP_BUILD_TYPE=RelWithDebInfo \
  "$root/scripts/build.sh" "$sanitizer_flags" -DZP_SANITIZE=ON -DZP_BUILD_BENCH=ON
# Full allocation stacks, so that the system library suppressions match
# only what those libraries allocate themselves.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan-system-libraries.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
stage "AddressSanitizer suite" run_suite "$root/build-asan" -LE package
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# Every unit case, and the GUI cases that start the program's threads
# (label threads, see tests/CMakeLists.txt).
stage "ThreadSanitizer build" env ZP_BUILD_DIR="$root/build-tsan" ZP_BUILD_TYPE=RelWithDebInfo \
  ZP_BUILD_TARGETS="unit_tests gui_tests" "$root/scripts/build.sh" "$sanitizer_flags" -DZP_TSAN=ON -DZP_BUILD_BENCH=OFF
# Any report in the program's own code ends its test with a failure.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/tsan-system-libraries.supp"
stage "ThreadSanitizer suite" run_suite "$root/build-tsan" -L "unit|threads"
unset TSAN_OPTIONS

stage "Fuzz targets on their seed corpora" "$root/scripts/fuzz.sh" "${ZP_FUZZ_SECONDS:-30}"
