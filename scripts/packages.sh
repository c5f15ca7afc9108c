# shellcheck shell=bash disable=SC2034
# Shared by play.sh and test.sh (sourced, not run): installs missing Debian packages.
#
#   ensure_packages PACKAGE...
#
# Packages already installed are not touched, so a second run never calls apt at all.
# As root apt-get runs directly; otherwise through sudo when there is one; otherwise the
# one line to run as root is printed and the script stops with exit code 1.

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]]; then
            missing+=("$pkg")
        fi
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" -ne 0 ]]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing; as root, run:" >&2
            echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# What building the game needs.
SLOPES_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
    fonts-dejavu-core
)

# What the tests need on top: test and benchmark libraries, a virtual display, the
# reference serializer for save files, clang and its sanitizer runtimes, image tools, and
# Mesa's software GL for the offscreen rendering tests.
SLOPES_TEST_PACKAGES=(
    "${SLOPES_BUILD_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb mono-devel clang libclang-rt-14-dev imagemagick
    libgl1-mesa-dri libegl-mesa0
)

# What the browser build needs (scripts/web.sh) and its browser test on top
# (tests/web/run_browser.sh): emscripten with node, the header-only libraries the game
# compiles against, and chromium. playwright-core comes from npm (web/package.json).
SLOPES_WEB_PACKAGES=(
    cmake ninja-build emscripten node-terser
    libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev fonts-dejavu-core
)
SLOPES_WEB_TEST_PACKAGES=(
    "${SLOPES_WEB_PACKAGES[@]}"
    chromium
)

# The sources of the UI's cut-down Thai and Chinese faces in resources/fonts, and the tool
# that cuts them (tools/fonts/subset_fonts.sh); the game itself uses the copies in resources.
SLOPES_FONT_PACKAGES=(
    fonts-tlwg-loma-ttf fonts-droid-fallback python3-fonttools
)

# npm comes with some node installs and is a Debian package of its own with others:
# installed only when there is none.
ensure_npm() {
    command -v npm >/dev/null 2>&1 || ensure_packages npm
}
