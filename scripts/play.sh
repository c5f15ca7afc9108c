#!/usr/bin/env bash
# Builds Slopes (Release) and plays it. Installs the Debian packages it needs first.
#
#   scripts/play.sh [slopes options...]
#
# With no display (no DISPLAY or WAYLAND_DISPLAY, and SDL_VIDEODRIVER unset) it says so
# and plays a headless run instead, printing the run summary.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${SLOPES_BUILD_PACKAGES[@]}"

build="${SLOPES_BUILD_DIR:-$root/build-release}"
jobs="${SLOPES_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLOPES_TESTS=OFF -DSLOPES_BENCH=OFF >/dev/null
cmake --build "$build" --target slopes -j "$jobs"
slopes="$build/app/slopes"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
    exec "$slopes" "$@"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): playing a headless run instead."
if "$slopes" --headless --bot --frames 1 >/dev/null 2>&1; then
    exec "$slopes" --headless --bot --runs 1 --summary "$@"
fi
echo "(No autopilot in this build yet: running 60 s of game time.)"
exec "$slopes" --headless --seconds 60 --summary "$@"
