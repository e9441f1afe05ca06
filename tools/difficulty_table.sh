#!/usr/bin/env bash
# How hard each level is for whom: the autopilot plays levels 1..K at each
# skill over a range of seeds, every level started on its own (`--level N`)
# from a fresh store, and the wins per level and skill are printed as a
# markdown table with the mean points and health left (docs/levels.md,
# "Difficulty"). A measurement, not a check: it exits 0 whatever it finds.
#
#   tools/difficulty_table.sh [--levels K] [--seeds N] [--skills "novice casual expert"]
#                             [--jobs J] [--game PATH] [--taught]
#
# Defaults: levels 1 to 6, seeds 1 to 20, all three skills, 4 games at once (at most),
# the release build's game. --taught starts every game on a store that holds
# "Taught.Soldier" = 1, as if an earlier level's prompt had taught the novice
# to walk into soldiers.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=6
seeds=20
skills="novice casual expert"
jobs=4
game=build/release/app/steelstride
taught=0

usage() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
  exit 2
}
whole() { [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] || { echo "difficulty_table: $1 needs a whole number of 1 or more, got '$2'" >&2; exit 2; }; }

while [ $# -gt 0 ]; do
  case "$1" in
    --levels) whole "$1" "${2-}"; levels=$2; shift 2 ;;
    --seeds) whole "$1" "${2-}"; seeds=$2; shift 2 ;;
    --jobs) whole "$1" "${2-}"; jobs=$2; shift 2 ;;
    --skills) skills=${2-}; shift 2 ;;
    --game) game=${2-}; shift 2 ;;
    --taught) taught=1; shift ;;
    -h|--help) usage ;;
    *) echo "difficulty_table: unknown option '$1'" >&2; usage ;;
  esac
done
# The machine is shared: four games at once at most.
[ "$jobs" -le 4 ] || { echo "difficulty_table: --jobs goes up to 4, got '$jobs'" >&2; exit 2; }
[ "$levels" -le 20 ] || { echo "difficulty_table: --levels goes up to 20, got '$levels'" >&2; exit 2; }
for s in $skills; do
  case "$s" in novice|casual|expert) ;; *) echo "difficulty_table: no skill '$s' (novice, casual, expert)" >&2; exit 2 ;; esac
done
[ -x "$game" ] || { echo "difficulty_table: no game at '$game' (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$taught" = 1 ]; then printf 'store Taught.Soldier 1\n' > "$work/taught.scn"; fi

# One game: its summary line into a file named by skill, level and seed.
play() {
  local game=$1 work=$2 skill=$3 level=$4 seed=$5
  local name="$work/$skill-$level-$seed"
  if [ -f "$work/taught.scn" ]; then
    "$game" --headless --scenario "$work/taught.scn" --store "$name.store" >/dev/null 2>&1
  fi
  "$game" --autopilot --headless --skill "$skill" --level "$level" --seed "$seed" \
    --store "$name.store" 2>/dev/null | grep '^autopilot: level' > "$name.line" || true
  rm -f "$name.store"
}
export -f play

for skill in $skills; do
  for level in $(seq 1 "$levels"); do
    for seed in $(seq 1 "$seeds"); do
      echo "$skill $level $seed"
    done
  done
done | xargs -P "$jobs" -n 3 bash -c 'play "$0" "$1" "$2" "$3" "$4" "$5"' "$game" "$work"

# skill level seed result points health, one row per game.
for skill in $skills; do
  for level in $(seq 1 "$levels"); do
    for seed in $(seq 1 "$seeds"); do
      line=$(cat "$work/$skill-$level-$seed.line" 2>/dev/null || true)
      result=$(sed -n 's/^autopilot: level [0-9]* \([a-z]*\) .*/\1/p' <<<"$line")
      points=$(sed -n 's/.*; points \([0-9-]*\);.*/\1/p' <<<"$line")
      health=$(sed -n 's/.*; health \([0-9]*\)$/\1/p' <<<"$line")
      echo "$skill $level $seed ${result:-none} ${points:-0} ${health:-0}"
    done
  done
done | awk -v skills="$skills" -v levels="$levels" -v seeds="$seeds" '
  { key = $1 " " $2; runs[key]++; if ($4 == "won") { won[key]++; total[$1]++ }
    points[key] += $5; health[key] += $6 }
  END {
    n = split(skills, s, " ")
    printf "| level |"; for (i = 1; i <= n; i++) printf " %s: won (mean points, health) |", s[i]; printf "\n"
    printf "|---|"; for (i = 1; i <= n; i++) printf "---|"; printf "\n"
    for (l = 1; l <= levels; l++) {
      printf "| %d |", l
      for (i = 1; i <= n; i++) {
        k = s[i] " " l
        printf " %d / %d (%.0f, %.0f) |", won[k], runs[k], points[k] / runs[k], health[k] / runs[k]
      }
      printf "\n"
    }
    printf "| all |"; for (i = 1; i <= n; i++) printf " %d / %d |", total[s[i]], levels * seeds; printf "\n"
  }'
