#!/usr/bin/env bash
# Builds Slopes (Release) and plays it. Installs the Debian packages it needs first.
#
#   scripts/play.sh [slopes options...]
#
# With no display (no DISPLAY or WAYLAND_DISPLAY, and SDL_VIDEODRIVER unset) it says so
# and plays a headless run instead, printing the run summary: the autopilot plays one run
# unless the arguments choose another end (--seconds, --frames, --runs) or another
# player (--bot, --script, --demo).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${SLOPES_BUILD_PACKAGES[@]}"

# SLOPES_PLAY_BINARY: play that binary instead of building one (the argument test).
slopes="${SLOPES_PLAY_BINARY:-}"
if [[ -z "$slopes" ]]; then
    build="${SLOPES_BUILD_DIR:-$root/build-release}"
    jobs="${SLOPES_JOBS:-$(nproc)}"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLOPES_TESTS=OFF -DSLOPES_BENCH=OFF >/dev/null
    cmake --build "$build" --target slopes -j "$jobs"
    slopes="$build/app/slopes"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
    exec "$slopes" "$@"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): playing a headless run instead."
# The player's arguments win: a default is added only for what they did not choose, so
# the game never refuses a flag the player did not type (--seconds beside an added --runs).
given() {
    local flag want
    for flag in "${@:2}"; do
        for want in $1; do
            [[ "$flag" == "$want" || "$flag" == "$want="* ]] && return 0
        done
    done
    return 1
}
defaults=()
given "--headless" "$@" || defaults+=(--headless)
given "--summary" "$@" || defaults+=(--summary)
if given "--bot" "$@"; then
    given "--seconds --frames --runs" "$@" || defaults+=(--runs 1)
elif given "--demo" "$@"; then
    given "--seconds --frames --runs" "$@" || defaults+=(--seconds 60)
elif given "--script" "$@"; then
    :  # the script plays, and its quit (or the headless time limit) ends the run
elif "$slopes" --headless --bot --frames 1 >/dev/null 2>&1; then
    defaults+=(--bot)
    given "--seconds --frames --runs" "$@" || defaults+=(--runs 1)
else
    echo "(No autopilot in this build yet: running 60 s of game time.)"
    given "--seconds --frames --runs" "$@" || defaults+=(--seconds 60)
fi
exec "$slopes" "${defaults[@]}" "$@"
