#!/usr/bin/env bash
# Builds the browser version of Slopes and serves it on this machine.
#
#   scripts/web.sh [--build-only] [--port N] [--host ADDRESS]
#
# Installs the Debian packages it needs first (scripts/packages.sh), builds with
# emscripten into build-web/ (SLOPES_WEB_BUILD_DIR to change it), prints the sizes of
# what the page downloads, plain and compressed, then serves build-web/app on 127.0.0.1
# only and prints the address to open; Ctrl-C stops it. --build-only stops after the
# build. --port picks the port (default: a free one). --host serves on another address
# instead (0.0.0.0: every network this machine is on, to try the game on a phone; the
# server warns). SLOPES_JOBS limits parallel compile jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

serve=1
port=0
host=127.0.0.1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-only) serve=0 ;;
        --port)
            [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
            port="$2"
            shift
            ;;
        --host)
            [[ $# -ge 2 && -n "$2" ]] || { echo "web.sh: --host needs an address" >&2; exit 2; }
            host="$2"
            shift
            ;;
        *) echo "web.sh: unknown argument '$1' (see the top of scripts/web.sh)" >&2; exit 2 ;;
    esac
    shift
done

ensure_packages "${SLOPES_WEB_PACKAGES[@]}"

build="${SLOPES_WEB_BUILD_DIR:-$root/build-web}"
jobs="${SLOPES_JOBS:-$(nproc)}"
# Debian's emscripten finds its node modules here.
export NODE_PATH=/usr/share/nodejs
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! emcmake cmake -S "$root" -B "$build" -G Ninja -DSLOPES_WERROR=ON -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1; then
    cat "$log"
    echo "web.sh: configuring the web build failed" >&2
    exit 1
fi
cmake --build "$build" -j "$jobs"

out="$build/app"
wasm=$(stat -c %s "$out/slopes.wasm")
data=$(stat -c %s "$out/slopes.data")
wasmz=$(gzip -9c "$out/slopes.wasm" | wc -c)
dataz=$(gzip -9c "$out/slopes.data" | wc -c)
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
echo "slopes.wasm: $wasm bytes ($(mb "$wasm"), $(mb "$wasmz") gzipped)"
echo "slopes.data: $data bytes ($(mb "$data"), $(mb "$dataz") gzipped)"
echo "wasm and data together: $(mb $((wasm + data))) ($(mb $((wasmz + dataz))) gzipped)"
# What a server that sends the precompressed copies moves on a first visit.
wire=0
for f in slopes.html slopes.js slopes.wasm slopes.data; do
    wire=$((wire + $(stat -c %s "$out/$f.br")))
done
echo "the four files as brotli on the wire: $(mb "$wire")"

if [[ $serve -eq 1 ]]; then
    echo "Serving $out (Ctrl-C stops); open:"
    exec node "$root/web/serve.mjs" "$out" "$port" --host "$host"
fi
