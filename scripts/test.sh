#!/usr/bin/env bash
# Builds Slopes and runs every test. Installs the Debian packages it needs first.
#
#   scripts/test.sh
#
# 1. A build with warnings as errors (build-test/), all tests through ctest.
# 2. A build with address and undefined-behaviour sanitizers (build-sanitize/, no
#    benchmarks), all tests again under ASan/UBSan with leak checking.
# 3. Extra test hooks: every tests/<folder>/run_*.sh and tests/platform/<folder>/run_*.sh
#    (a fuzz run, a browser test). A hook is run with bash from the source root, with
#      SLOPES_SOURCE_DIR          the source root
#      SLOPES_BUILD_DIR           the build of step 1 (everything built)
#      SLOPES_SANITIZE_BUILD_DIR  the build of step 2
#      SLOPES_JOBS                how many jobs it may run at once
#    and counts as one test: exit 0 passes, anything else fails.
#
# Ends with one line "N passed, M failed" and exits 1 when anything failed.
# SLOPES_JOBS (default: the number of cores) limits parallel work.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${SLOPES_TEST_PACKAGES[@]}"

jobs="${SLOPES_JOBS:-$(nproc)}"
build="$root/build-test"
sanitize="$root/build-sanitize"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
passed=0
failed=0
failures=()

phase() {
    echo "== $1 (at $((SECONDS - start)) s)"
}

fail() {
    failed=$((failed + 1))
    failures+=("$1")
}

# Configures and builds, going on past failures so every test that builds still runs
# (one that does not shows up as a failed *_NOT_BUILT test). A failed build counts as
# one failed test; false only when configuring failed.
build_dir() {
    local dir="$1"
    shift
    phase "configure and build $dir"
    if ! cmake -S "$root" -B "$dir" -G Ninja -DSLOPES_WERROR=ON "$@" >"$logs/configure.log" 2>&1; then
        cat "$logs/configure.log"
        fail "configure $(basename "$dir")"
        return 1
    fi
    if ! cmake --build "$dir" -j "$jobs" -- -k 0; then
        fail "build $(basename "$dir")"
    fi
}

# Runs ctest in a build dir and adds its counts.
run_ctest() {
    local dir="$1" log="$logs/ctest.log" status=0
    phase "ctest in $dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=$?
    local line
    line="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
    if [[ -n "$line" ]]; then
        local bad total
        bad="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
        total="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")"
        passed=$((passed + total - bad))
        failed=$((failed + bad))
        if [[ "$bad" -gt 0 ]]; then
            failures+=("$bad in $(basename "$dir")")
        fi
    elif grep -q "No tests were found" "$log"; then
        echo "(no tests in $dir)"
    elif [[ $status -ne 0 ]]; then
        fail "ctest in $(basename "$dir")"
    fi
}

if build_dir "$build"; then
    run_ctest "$build"
fi

# -O1 and line tables only: what the sanitizers need for readable reports, and a
# much quicker second build than full optimisation and debug info.
if build_dir "$sanitize" -DSLOPES_SANITIZE=ON -DSLOPES_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"; then
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run_ctest "$sanitize"
fi

shopt -s nullglob
for hook in "$root"/tests/*/run_*.sh "$root"/tests/platform/*/run_*.sh; do
    name="${hook#"$root"/}"
    phase "$name"
    if SLOPES_SOURCE_DIR="$root" SLOPES_BUILD_DIR="$build" SLOPES_SANITIZE_BUILD_DIR="$sanitize" \
        SLOPES_JOBS="$jobs" bash "$hook"; then
        passed=$((passed + 1))
    else
        fail "$name"
    fi
done

echo
echo "Finished in $((SECONDS - start)) s."
if [[ ${#failures[@]} -gt 0 ]]; then
    printf 'Failed: %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
