#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window where
# there is a display, otherwise a headless demo that plays a level by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target steelstride
game=build/release/app/steelstride
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: running the headless demo."
exec "$game" --headless --scenario content/demo/headless_demo.scn "$@"
