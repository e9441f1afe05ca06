#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan) and runs
# each for SECONDS on its seed corpus: the shipped files it reads, the test
# fixtures and the hand-made hostile cases in tests/fuzz/corpus. What the
# fuzzer finds on the way is kept in build/fuzz/corpus/TARGET; a crash leaves
# its input in build/fuzz/crashes and fails the run.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 10 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(content_fuzz navmesh_fuzz scenario_fuzz settings_fuzz sound_recipe_fuzz wav_fuzz
  ads_config_fuzz font_fuzz picture_fuzz template_fuzz scenario_run_fuzz recording_fuzz)

# The seed folders of each target.
seeds() {
  case "$1" in
    content_fuzz) echo content/scenes content/templates tests/fixtures/content tests/fuzz/corpus/content ;;
    navmesh_fuzz) echo tests/fixtures/nav tests/fixtures/content/nav_game_detail_null/navmesh \
      tests/fixtures/content/nav_game_segv_passfilter/navmesh ;;
    scenario_fuzz) echo tests/game/scenarios tests/fixtures/menus tests/fuzz/corpus/scenario ;;
    settings_fuzz) echo tests/fixtures/store tests/fuzz/corpus/settings ;;
    sound_recipe_fuzz) echo content/sounds tests/fixtures/audio/sounds tests/fuzz/corpus/sound ;;
    wav_fuzz) echo tests/fixtures/audio/sounds tests/fuzz/corpus/wav ;;
    ads_config_fuzz) echo content/ads tests/fuzz/corpus/ads ;;
    font_fuzz) echo content/fonts tests/fixtures/fonts ;;
    picture_fuzz) echo content/ui tests/fuzz/corpus/picture ;;
    template_fuzz) echo content/templates tests/fuzz/corpus/template ;;
    scenario_run_fuzz) echo tests/game/scenarios tests/fuzz/corpus/scenario ;;
    recording_fuzz) echo tests/fuzz/corpus/recording ;;
    *) echo "fuzz.sh: no fuzz target named '$1'" >&2; return 1 ;;
  esac
}
for t in "${targets[@]}"; do seeds "$t" >/dev/null; done
# The seed folders that exist: a folder moved by a change elsewhere costs a
# warning here, not the whole run.
present_seeds() {
  local d
  for d in $(seeds "$1"); do
    if [ -d "$d" ]; then echo "$d"; else echo "fuzz.sh: $1: seed folder $d is gone; left out" >&2; fi
  done
}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}"

out=build/fuzz
mkdir -p "$out/crashes"
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  # shellcheck disable=SC2046
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" \
    "$out/corpus/$t" $(present_seeds "$t") >"$out/$t.log" 2>&1; then
    echo "$t: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$out/$t.log")"
  else
    echo "$t: FAILED (see $out/$t.log)"
    tail -n 40 "$out/$t.log"
    failed=1
  fi
done
exit "$failed"
