#!/usr/bin/env bash
# The browser test (a hook of scripts/test.sh): builds the web game with scripts/web.sh
# (build-web/ beside the other builds, reused between runs), runs the browser build's
# library checks under node (tests/web/charconv_test.cpp), installs playwright-core
# from web/package-lock.json, then plays the game in Debian's chromium, headless, with
# touch (tests/web/browser_test.mjs). Checks web/serve.mjs on its own first
# (tests/web/serve_test.mjs). Prints the download sizes, the budgets and what the page
# measured; fails when any check fails or chromium cannot start. The screenshots are
# left in build-web/screenshots/.
set -euo pipefail

root="${SLOPES_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${SLOPES_WEB_TEST_PACKAGES[@]}"
ensure_npm

build="$root/build-web"
SLOPES_WEB_BUILD_DIR="$build" "$root/scripts/web.sh" --build-only

# The browser build's own library checks, under node, and the page's server.
node --no-experimental-fetch "$build/test_web_charconv.js"
node "$root/tests/web/serve_test.mjs"

limit=$((8 * 1024 * 1024))
bytes=$(($(stat -c %s "$build/app/slopes.wasm") + $(stat -c %s "$build/app/slopes.data")))
if [[ $bytes -ge $limit ]]; then
    echo "FAIL: the page downloads $bytes bytes of wasm and data, over 8 MB" >&2
    exit 1
fi
echo "ok: wasm and data together are under 8 MB"

# The lock file pins what npm installs; while it is unchanged, nothing is installed again.
modules="$root/web/node_modules"
if ! cmp -s "$root/web/package-lock.json" "$modules/.slopes-installed-lock"; then
    (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$root/web/package-lock.json" "$modules/.slopes-installed-lock"
fi

# The chromium on PATH; Debian's is a wrapper script, and the browser itself sits in
# /usr/lib/chromium.
chromium="$(command -v chromium || true)"
if [[ -z "$chromium" ]]; then
    echo "FAIL: chromium is not on PATH, so the browser test cannot run" >&2
    exit 1
fi
if [[ "$(head -c 2 "$chromium")" == "#!" && -x /usr/lib/chromium/chromium ]]; then
    chromium=/usr/lib/chromium/chromium
fi

# The desktop build's picture of the same menu (same seed, the menu at rest), when that
# build is there, for the browser's to be compared with.
shots="$build/screenshots"
mkdir -p "$shots"
desktop="${SLOPES_BUILD_DIR:-$root/build-test}/app/slopes"
desktop_menu=""
if [[ -x "$desktop" ]]; then
    saves="$(mktemp -d)"
    if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop" --seed 11 --save-dir "$saves/saves" --dt 0.016666 \
        --screenshot 4.5 "$shots/desktop-menu.png" --seconds 4.6 >/dev/null 2>&1; then
        desktop_menu="$shots/desktop-menu.png"
    else
        echo "note: the desktop build could not take its menu picture; not comparing"
    fi
    rm -rf "$saves"
else
    echo "note: no desktop build at $desktop; the menu is not compared with it"
fi

SLOPES_DESKTOP_MENU="$desktop_menu" SLOPES_WEB_OUT="$build/app" SLOPES_CHROMIUM="$chromium" SLOPES_WEB_SHOTS="$shots" \
    SLOPES_WEB_MODULES="$modules" timeout 600 node "$root/tests/web/browser_test.mjs"
