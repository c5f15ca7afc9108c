#!/bin/sh
# Builds the save reader's fuzz target with clang (libFuzzer, address and undefined-
# behaviour sanitizers) and runs it, by default for 60 seconds:
#   tests/persistence/fuzz/run.sh [SECONDS] [BUILD_DIR]
# The golden save files seed the corpus; new inputs go to BUILD_DIR/corpus, never into
# the source tree. Exits non-zero when the fuzzer finds a crash (kept in BUILD_DIR).
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${2:-$root/build-fuzz}
mkdir -p "$build/corpus" "$build/artifacts"

CXX=${CXX:-clang++}
# The reader and the records; the folder wipe component needs the scene engine and is
# not part of reading.
sources=$(find "$root/src/persistence" -name '*.cpp' ! -name 'clean_up_directories.cpp' | sort)
"$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" $sources "$root/src/platform/engine/log.cpp" "$root/src/platform/engine/files.cpp" \
    "$here/record_fuzz.cpp" -o "$build/record_fuzz"

for f in "$here"/../golden/reference/* "$here"/../golden/variant/*; do
    case "$f" in *.txt) ;; *) cp "$f" "$build/corpus/seed-$(basename "$(dirname "$f")")-$(basename "$f")" ;; esac
done

"$build/record_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$build/corpus"
