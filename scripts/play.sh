#!/usr/bin/env bash
# Builds and runs the game: a window when there is a display, the headless game otherwise.
# Extra arguments go to the game (see `build/bingo --help`).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" "$root/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bingo" "$@"
else
  echo "No display found: running the headless game for 600 s of game time."
  exec "$root/build/bingo" --headless --fixed-step 0.016 --run-for 600 "$@"
fi
