#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) into build-fuzz/
# (or $ZP_FUZZ_BUILD_DIR) and runs each for the given number of seconds,
# starting from its seed corpus in fuzz/corpus/, as many at a time as
# there are cores. The seeds are only read:
# inputs found along the way go to a scratch folder, and anything that fails
# is kept in $ZP_FUZZ_FINDINGS (default fuzz-findings/) to replay with
#   build-fuzz/fuzz/fuzz_NAME FILE
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]; TARGET is e.g. palette.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZP_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/setup.sh" --full
findings=${ZP_FUZZ_FINDINGS:-$root/fuzz-findings}
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(palette text_brush points paint_bar map_open map_check)

ZP_BUILD_DIR="$build" ZP_BUILD_TYPE=RelWithDebInfo ZP_BUILD_TARGETS=fuzzers "$root/scripts/build.sh" \
  -DCMAKE_CXX_COMPILER=clang++ -DZP_FUZZ=ON -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF

mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# One target a core at a time; each writes its verdict to a file of its own.
run_target() {
  local target=$1 log="$findings/$1.log"
  mkdir -p "$scratch/$target"
  # A map decode larger than the 4096-byte inputs allow would be a finding,
  # as would any single input taking more than ten seconds.
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 -malloc_limit_mb=128 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$scratch/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1 </dev/null; then
    echo "fuzz_$target: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s, no finding"
  else
    echo "fuzz_$target: FINDING, see $log"
    grep -E -m5 'ERROR|SUMMARY|runtime error|Test unit written' "$log" || tail -20 "$log"
    return 1
  fi
}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (run_target "$target" >"$scratch/$target.verdict" 2>&1; echo $? >"$scratch/$target.status") &
  running=$((running + 1))
done
wait
failed=0
for target in "${targets[@]}"; do
  cat "$scratch/$target.verdict"
  [ "$(cat "$scratch/$target.status")" = 0 ] || failed=1
done
exit $failed
