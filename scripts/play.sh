#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window where
# there is a display, otherwise a headless demo: the autopilot plays from
# launch through two won levels (docs/autopilot.md), on settings of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target steelstride
game=build/release/app/steelstride
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: the autopilot plays two levels."
store=$(mktemp)
trap 'rm -f "$store"' EXIT
"$game" --autopilot --headless --levels 2 --store "$store" "$@"
