# Sourced by the soak scripts: sets $root and $slopes, the game to play. SLOPES_BINARY
# names it; without it a Release build in build-release/ is made here.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
slopes="${SLOPES_BINARY:-}"
if [[ -z "$slopes" ]]; then
    build="$root/build-release"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLOPES_TESTS=OFF -DSLOPES_BENCH=OFF >/dev/null
    cmake --build "$build" --target slopes -j "${SLOPES_JOBS:-$(nproc)}" >/dev/null
    slopes="$build/app/slopes"
fi
