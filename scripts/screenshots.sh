#!/usr/bin/env bash
# Makes the README's pictures from the game in play: each scenario of
# scripts/screenshots/ runs through the real binary in a window (under a
# virtual X server when there is no display) at the fixed frame time, and
# its `shot` lines save PNGs into docs/screenshots/. The same build and
# scenarios give the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ ! -x build/release/app/steelstride ]; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release -j "$(nproc)" --target steelstride >/dev/null
game="$root/build/release/app/steelstride"

with_display=()
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "no display and no xvfb-run: install xvfb (apt-get install xvfb)" >&2
    exit 1
  fi
  with_display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi

mkdir -p docs/screenshots
status=0
for scenario in scripts/screenshots/*.scn; do
  echo "== $scenario"
  # A "# size: WxH" line picks the window's shape (default 1280x720).
  size=$(sed -n 's/^# size: *\([0-9]*x[0-9]*\).*/\1/p' "$scenario" | head -1)
  size_args=()
  [ -n "$size" ] && size_args=(--size "$size")
  # Shots are written relative to the working folder.
  if ! (cd docs/screenshots &&
    "${with_display[@]}" "$game" --scenario "$root/$scenario" --window "${size_args[@]}" >/dev/null); then
    echo "$scenario failed" >&2
    status=1
  fi
done
ls -1 docs/screenshots/*.png
exit $status
