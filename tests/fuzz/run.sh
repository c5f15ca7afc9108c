#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 10), printing its executions:
#   tests/fuzz/run.sh [SECONDS] [BUILD_DIR] [TARGET...]
# Targets: script, command_line, level_set, layouts, pools, boosts, abilities,
# ability_data, dialogs, music_triggers (all by default). The shipped resources seed each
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
    targets=(script command_line level_set layouts pools boosts abilities ability_data dialogs music_triggers)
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
mkdir -p "$build/corpus/script" "$build/corpus/command_line"
printf '0 seed 5\n0 step 0.0166\n4 press PlayButton\n5 down 0.5 0.8\n5.5 move 0.2 0.8\n6 up\n7 keydown Left\n7.5 keyup Left\n8 back\n9 event Play\n10 tap 0.1 0.9\n11 suspend\n12 resume\n60 quit\n' \
    >"$build/corpus/script/seed-session"
printf -- '--headless\n--seed\n7\n--dt\n0.02\n--seconds\n30\n--size\n720x1280\n--clock\n2025-03-01T12:00:00\n--bot\n--bot-steering\nslider\n--summary\n' \
    >"$build/corpus/command_line/seed-args"

status=0
for t in "${targets[@]}"; do
    mkdir -p "$build/artifacts/$t"
    log="$build/fuzz-$t.log"
    if "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        status=1
        grep -E "FINDING|ERROR|SUMMARY" "$log" | head -5 || true
    fi
    execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    printf '%-16s %s: %s executions in %s s (%s/s)\n' "$t" "$result" "${execs:-0}" "$seconds" "${rate:-0}"
done
exit $status
