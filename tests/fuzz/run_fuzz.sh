#!/usr/bin/env bash
# Test hook: fuzzes every reader (the script, the command line and each resource loader)
# for 10 s each (SLOPES_FUZZ_SECONDS to change); see run.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${SLOPES_BUILD_DIR:-$here/../../build-test}/fuzz-readers"
exec "$here/run.sh" "${SLOPES_FUZZ_SECONDS:-10}" "$build"
