#!/usr/bin/env bash
# Builds and runs the whole test suite. With --sanitize, builds into build-asan
# with AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bdir="$root/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then
  bdir="$root/build-asan"
  args=(-DBINGO_SANITIZE=ON -DBINGO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
"$root/scripts/build.sh" "$bdir" "${args[@]}"
# Tests run in UTC with SDL's offscreen video and silent audio, whatever the machine has.
export TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$bdir"
ctest --output-on-failure -j "${BINGO_JOBS:-$(nproc)}" --timeout 300
