#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the release
# build and once under AddressSanitizer + UBSan; then a short run of every
# fuzz target (FUZZ_SECONDS each, default 10; scripts/fuzz.sh). Rendering
# tests need a display; without one the whole run goes under a virtual X
# server. Arguments name the presets to run (release, asan, fuzz; and web,
# which is not run by default: the game built for the web and played by taps
# in headless chromium, tests/web/ and docs/web.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
presets=("${@:-release asan fuzz}")
# shellcheck disable=SC2206
presets=(${presets[*]})

with_display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  with_display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi

for preset in "${presets[@]}"; do
  if [ "$preset" = web ]; then
    echo "== web: build the page and play it in chromium"
    WEB_JOBS=$((jobs < 4 ? jobs : 4)) bash scripts/web.sh
    node --test tests/web/
    continue
  fi
  if [ "$preset" = fuzz ]; then
    echo "== fuzz: build and short runs"
    FUZZ_JOBS=$jobs bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
    continue
  fi
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${with_display[@]}" ctest --preset "$preset" -j "$jobs"
done
