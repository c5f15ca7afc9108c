#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 10), printing its executions:
#   tests/fuzz/run.sh [SECONDS] [BUILD_DIR] [TARGET...]
# Targets: script, command_line, level_set, layouts, pools, boosts, abilities,
# ability_data, dialogs, music_triggers, coin_particles, missions, rules, daily_words,
# daily_record, service_settings, roster (all by default), SLOPES_JOBS of them at once. The shipped resources seed each
# corpus; new inputs go to BUILD_DIR/corpus/<target>, never into the source tree. A long
# run: tests/fuzz/run.sh 600. Exits non-zero when a target crashes or reports a finding
# (the input is kept in BUILD_DIR/artifacts/<target>/).
set -euo pipefail
seconds=${1:-10}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=${2:-$root/build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(script command_line level_set layouts pools boosts abilities ability_data dialogs music_triggers
        coin_particles missions rules daily_words daily_record service_settings roster)
fi
jobs=${SLOPES_JOBS:-4}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DSLOPES_SANITIZE=ON -DSLOPES_FUZZ=ON -DSLOPES_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}" >/dev/null

seed() {  # seed TARGET FILE...
    local dir="$build/corpus/$1" f
    shift
    mkdir -p "$dir"
    for f in "$@"; do [[ -f "$f" ]] && cp "$f" "$dir/seed-$(basename "$f")"; done
    return 0
}
res="$root/resources"
seed level_set "$res"/LevelData/*.json
seed layouts "$res"/LevelData/Layouts/*.json
seed pools "$res/Pools.json"
seed boosts "$res/Boosts.json"
seed abilities "$res"/Abilities/*.json
seed ability_data "$res"/AbilityData/*.json
seed dialogs "$res"/KavrinDialog/*.json
seed music_triggers "$res/MusicTriggers.json"
seed coin_particles "$res/CoinParticles.json"
seed missions "$res/MissionList.json"
seed rules "$res"/Rules/*.json
seed daily_words "$res"/DailyChallenges/*.json
mkdir -p "$build/corpus/script" "$build/corpus/command_line" "$build/corpus/service_settings" "$build/corpus/roster" \
    "$build/corpus/daily_record"
printf '0 seed 5\n0 step 0.0166\n4 press PlayButton\n5 down 0.5 0.8\n5.5 move 0.2 0.8\n6 up\n7 keydown Left\n7.5 keyup Left\n8 back\n9 event Play\n10 tap 0.1 0.9\n11 suspend\n12 resume\n60 quit\n' \
    >"$build/corpus/script/seed-session"
printf -- '--headless\n--seed\n7\n--dt\n0.02\n--seconds\n30\n--size\n720x1280\n--clock\n2025-03-01T12:00:00\n--bot\n--bot-steering\nslider\n--summary\n' \
    >"$build/corpus/command_line/seed-args"
printf '%s\n' '{"ads": ["applovin", "admob", "video"], "gameService": "play",' \
    ' "applovin": {"sdkKey": "k", "ready": true, "loadSeconds": 0.5, "closeAfterSeconds": 2, "extraEvents": ["X"]},' \
    ' "admob": {"androidAdUnitId": "a", "iosAdUnitId": "i", "closeReports": 2}, "video": {"ready": false, "result": "skipped"},' \
    ' "play": {"leaderboardId": "l", "signIn": "fail", "answerSeconds": 1, "playerId": "p1", "playerName": "Ann",' \
    '  "playerInScoreWindow": false, "scoresFail": false, "scores": [{"id": "x", "name": "Bo", "score": 10}],' \
    '  "achievements": [{"id": "a1", "steps": 5}]}}' >"$build/corpus/service_settings/seed-services"
printf 'Fox\nPanda\nFox\n\001\nFox\nTiger\n' >"$build/corpus/roster/seed-owned"

# Each target alone in its own process (its own scratch folders), SLOPES_JOBS at once;
# the results are printed in the targets' order.
run_target() {
    local t=$1 log="$build/fuzz-$1.log"
    mkdir -p "$build/artifacts/$t"
    if "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$log" 2>&1; then
        echo ok >"$build/result-$t"
    else
        echo FAILED >"$build/result-$t"
    fi
}
for t in "${targets[@]}"; do
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
    rm -f "$build/result-$t"
    run_target "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
    log="$build/fuzz-$t.log"
    result=$(cat "$build/result-$t" 2>/dev/null || echo FAILED)
    if [[ $result != ok ]]; then
        status=1
        grep -E "FINDING|ERROR|SUMMARY" "$log" | head -5 || true
    fi
    execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    printf '%-16s %s: %s executions in %s s (%s/s)\n' "$t" "$result" "${execs:-0}" "$seconds" "${rate:-0}"
done
exit $status
