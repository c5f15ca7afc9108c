#!/usr/bin/env bash
# Test hook: fuzzes the save reader for 60 s (SLOPES_FUZZ_SECONDS to change); see fuzz/run.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${SLOPES_BUILD_DIR:-$here/../../build-test}/fuzz-persistence"
exec "$here/fuzz/run.sh" "${SLOPES_FUZZ_SECONDS:-60}" "$build"
