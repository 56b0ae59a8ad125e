#!/usr/bin/env bash
# Configures and builds into a build folder. Usage: build.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bdir="$1"; shift
"$root/scripts/setup.sh"
cmake -S "$root" -B "$bdir" -G Ninja "$@" >/dev/null
cmake --build "$bdir" -j "${BINGO_JOBS:-$(nproc)}"
