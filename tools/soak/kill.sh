#!/usr/bin/env bash
# Kill test: the autopilot plays on one save folder and is killed with SIGKILL at a random
# moment, KILLS times (default 1000). After every kill, before the next launch, it counts
# the kills that landed inside a write (a ".<key>.tmp" left behind), then a short launch
# reads every record back: none may be unreadable (set aside as .bad), and the coins and
# best score may never go back (no progress older than the last completed save lost).
# Not part of CI: 1000 kills take about 15 minutes.
#
#   tools/soak/kill.sh [KILLS] [SEED]
#
# SLOPES_BINARY: the game (default: a Release build in build-release/, made here).
set -euo pipefail
kills=${1:-1000}
seed=${2:-1}
# shellcheck source=tools/soak/release_binary.sh
source "$(dirname "${BASH_SOURCE[0]}")/release_binary.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
saves="$work/saves"
RANDOM=$seed

inWrite=0 unreadable=0 lost=0 coins=0 best=0 verified=0
for ((k = 1; k <= kills; k++)); do
    # Real play: the bot plays on at full speed; killed 0.05 to 2 s after launch, inside
    # start-up, a run, the results or a save.
    "$slopes" --headless --bot --seed $((seed + k)) --runs 1000000 --save-dir "$saves" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((50 + RANDOM % 950)))"
    (( RANDOM % 2 )) && sleep 1
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if compgen -G "$saves/.*.tmp" >/dev/null; then inWrite=$((inWrite + 1)); fi

    # Every record must load; the game sets an unreadable one aside as <key>.bad and says so.
    trace="$work/check.jsonl"
    "$slopes" --headless --frames 40 --save-dir "$saves" --trace "$trace" >/dev/null 2>&1 || true
    if grep -q 'could not be read' "$trace"; then
        unreadable=$((unreadable + 1))
        grep 'could not be read' "$trace" | head -n 2 >&2
    fi
    read -r c b < <(python3 - "$trace" <<'PY'
import json, sys
coins = best = -1
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("event") == "playerSave":
        coins, best = e.get("coins", -1), e.get("hiscore", -1)
print(coins, best)
PY
)
    if [[ "$c" -ge 0 ]]; then
        verified=$((verified + 1))
        if [[ "$c" -lt "$coins" || "$b" -lt "$best" ]]; then
            lost=$((lost + 1))
            echo "kill $k: coins $coins -> $c, best $best -> $b" >&2
        fi
        coins=$c best=$b
    fi
    if (( k % 100 == 0 )); then echo "$k kills: $inWrite inside a write, $unreadable unreadable, $lost lost progress"; fi
done
echo "kills: $kills"
echo "kills inside a write: $inWrite"
echo "launches that found an unreadable record: $unreadable"
echo "launches that found progress lost: $lost (checked $verified; coins at the end: $coins, best score: $best)"
[[ $unreadable -eq 0 && $lost -eq 0 ]]
