#!/usr/bin/env bash
# Configures and builds into build/ (or $ZP_BUILD_DIR) with the given extra CMake options.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZP_BUILD_DIR:-$root/build}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Lets ccache cache sources compiled with a precompiled header, and find
# what another clone or build folder of the project compiled (paths under
# the project are taken relative).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# Optimised without debug information unless asked (ZP_BUILD_TYPE=RelWithDebInfo):
# it builds in three quarters of the time.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${ZP_BUILD_TYPE:-Release} "${launcher[@]}" "$@" >/dev/null
# $ZP_BUILD_TARGETS (space separated) builds only those.
targets=()
for target in ${ZP_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
