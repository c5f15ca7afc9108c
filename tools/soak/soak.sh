#!/usr/bin/env bash
# Soak: the autopilot plays RUNS runs (default 500) in one headless process, and again
# EARLY runs (default 10) in another, from the same empty save folder and seed; prints the
# peak resident memory of each and how far apart they are. A game that keeps what it
# used flat stays within 5 % between the two. Not part of CI: it takes minutes.
#
#   tools/soak/soak.sh [RUNS] [EARLY]
#
# SLOPES_BINARY: the game to soak (default: a Release build in build-release/, made here).
set -euo pipefail
runs=${1:-500}
early=${2:-10}
# shellcheck source=tools/soak/release_binary.sh
source "$(dirname "${BASH_SOURCE[0]}")/release_binary.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One process; prints "<peak RSS in KiB> <seconds> <runs finished>".
play() {
    local n=$1 dir="$work/$1"
    mkdir -p "$dir"
    local start=$SECONDS
    # 500 runs take more than the twelve hours of game the headless guard allows.
    /usr/bin/time -f '%M' -o "$dir/rss" "$slopes" --headless --bot --seed 5 --runs "$n" --max-seconds 1000000 --summary \
        --save-dir "$dir/saves" >"$dir/summary.json" 2>"$dir/stderr" || {
        echo "slopes failed after $((SECONDS - start)) s:" >&2
        tail -n 5 "$dir/stderr" >&2
        exit 1
    }
    local finished
    finished=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["runs"]))' "$dir/summary.json")
    echo "$(tail -n 1 "$dir/rss") $((SECONDS - start)) $finished"
}

read -r rssEarly secEarly doneEarly < <(play "$early")
read -r rssLate secLate doneLate < <(play "$runs")
echo "peak RSS after $doneEarly runs: $rssEarly KiB ($secEarly s)"
echo "peak RSS after $doneLate runs: $rssLate KiB ($secLate s)"
python3 - "$rssEarly" "$rssLate" <<'PY'
import sys
a, b = int(sys.argv[1]), int(sys.argv[2])
growth = (b - a) * 100.0 / a
print(f"growth: {growth:+.1f} % ({'flat' if abs(growth) <= 5 else 'NOT flat'}, limit 5 %)")
sys.exit(0 if abs(growth) <= 5 else 1)
PY
