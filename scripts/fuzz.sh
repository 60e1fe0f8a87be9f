#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) into build-fuzz/
# (or $ZP_FUZZ_BUILD_DIR) and runs each for the given number of seconds,
# starting from its seed corpus in fuzz/corpus/. The seeds are only read:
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

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZP_FUZZ=ON -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"

mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  log="$findings/$target.log"
  # A map decode larger than the 4096-byte inputs allow would be a finding,
  # as would any single input taking more than ten seconds.
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 -malloc_limit_mb=128 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$scratch/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1 </dev/null; then
    echo "fuzz_$target: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s, no finding"
  else
    failed=1
    echo "fuzz_$target: FINDING, see $log"
    grep -E -m5 'ERROR|SUMMARY|runtime error|Test unit written' "$log" || tail -20 "$log"
  fi
done
exit $failed
