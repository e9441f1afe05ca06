#!/usr/bin/env bash
# Writes tests/game/scenarios/wins_levels_1_and_2_by_play.scn: the autopilot
# plays levels 1 and 2 from a fresh store with seed 1, and the input lines of
# its recording (--record: axis, hold, release, press and frames lines only)
# become a scenario, with the checks of both wins added: the proof that both
# levels are won by play. It also writes
# tests/game/scenarios/novice_wins_level_1_by_play.scn, the novice skill's
# win of level 1 the same way: a new player's play. Run this again whenever
# the world or the enemies change what happens in those levels (the
# scenarios then fail at their first check).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/steelstride}
out=tests/game/scenarios/wins_levels_1_and_2_by_play.scn
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A recording as a scenario: its header becomes the scenario's start (its
# store and first scene); its input lines are scenario lines as they stand;
# checkpoints and the end line are the replay's own. AFTER_NEXT is printed
# before the first press of the win panel's Next.
as_scenario() {
  awk -v after_next="$2" '
    /^steelstride recording / { header = 1; next }
    header && /^store / { stores = stores $0 "\n"; next }
    header && /^scene / { scene = $2; next }
    header && /^input$/ { header = 0; printf "store-clear\n%sload %s\n", stores, scene; next }
    header || /^(checkpoint|end|error|crash) / { next }
    /^press \/Canvas\/WinPanel\/Next$/ && !seen && after_next != "" { printf "%s", after_next; seen = 1 }
    !/^#/ { print }
  ' "$1"
}
"$game" --autopilot --headless --levels 2 --seed 1 --store "$work/store.txt" --record "$work/play.rec" \
  | grep '^autopilot:' | tee "$work/summary.txt"
{
  echo "# Levels 1 and 2 won by play: a session from launch through the menus and"
  echo "# two won levels, by touches alone (the joystick's axes, FIRE and MISSILE"
  echo "# held and let go, presses on the interface, waits). The autopilot played"
  echo "# it with seed 1 and scripts/record-play.sh wrote it down."
  sed 's/^/# /' "$work/summary.txt"
  # The level 1 win shows its panel before the pilot presses Next.
  as_scenario "$work/play.rec" "expect active /Canvas/WinPanel
print UIManager.currentPoints
print GameManager.playerHealth
expect store UnlockedLevels == 1
"
  echo "expect active /Canvas/WinPanel"
  echo "print GameManager.levelNo"
  echo "print UIManager.currentPoints"
  echo "print GameManager.playerHealth"
  echo "expect store UnlockedLevels == 2"
} > "$out"
echo "wrote $out ($(wc -l < "$out") lines)"

# The same for a new player: the novice skill (late to react, slow to turn,
# firing only at what it sees, knowing the soldier rule only once the game's
# prompt has taught it) wins level 1 from a fresh store.
novice=tests/game/scenarios/novice_wins_level_1_by_play.scn
"$game" --autopilot --headless --skill novice --level 1 --seed 1 --store "$work/novice.txt" \
  --record "$work/novice.rec" | grep '^autopilot:' | tee "$work/novice_summary.txt"
{
  echo "# Level 1 won by a new player's play: the novice skill's session from launch"
  echo "# through the menus to the win, by touches alone. It learns the soldier rule"
  echo "# from the game's own prompt on the way. The autopilot played it with seed 1"
  echo "# and scripts/record-play.sh wrote it down."
  sed 's/^/# /' "$work/novice_summary.txt"
  as_scenario "$work/novice.rec" ""
  echo "expect active /Canvas/WinPanel"
  echo "expect store Taught.Soldier == 1"
  echo "print UIManager.currentPoints"
  echo "print GameManager.playerHealth"
  echo "expect store UnlockedLevels == 1"
} > "$novice"
echo "wrote $novice ($(wc -l < "$novice") lines)"
