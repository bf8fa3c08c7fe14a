#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One entry point for setting up, building, testing and running Lumigal on Debian/Ubuntu.
#   tools/dev.sh run     install what is missing, build the programs only (no tests), start
#                        the window (without one: lumigal-cli --help and a gallery of samples/)
#   tools/dev.sh test    install what is missing, build everything, run every test
#   tools/dev.sh build   install what is missing, build (tests too unless LUMIGAL_BUILD_TESTS=OFF)
# Environment: BUILD_DIR (default build), CMAKE_BUILD_TYPE (default RelWithDebInfo),
#              LUMIGAL_SANITIZE=ON (or thread: the thread sanitizer, the tests of threads only),
#              LUMIGAL_WERROR=ON, LUMIGAL_BUILD_TESTS=OFF (build only).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
action=${1:-test}

# Debian packages that building and running need (help2man writes the man pages).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev libgl1-mesa-dev libvips-dev
          libexiv2-dev fonts-liberation xdg-utils help2man)
# What only the tests need: the browser test, the desktop metadata validators, the Debian
# package test (file tells stripped programs), the completion test, an Adobe RGB profile for
# the colour tests of the thumbnails, and the tools that write the metadata fixtures.
test_packages=(libvips-tools libimage-exiftool-perl exiv2 icc-profiles-free chromium fonts-noto-color-emoji nodejs appstream
               desktop-file-utils dpkg-dev fakeroot file bash-completion)

add_test_packages() {
    packages+=("${test_packages[@]}")
    # Debian's nodejs comes without npm; Node.js builds that bundle npm need no extra package.
    command -v npm >/dev/null || packages+=(npm)
}

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S "$root" -B "$build_dir" -G Ninja \
        -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
        -DLUMIGAL_SANITIZE="${LUMIGAL_SANITIZE:-OFF}" \
        -DLUMIGAL_WERROR="${LUMIGAL_WERROR:-OFF}" \
        -DLUMIGAL_BUILD_TESTS="${LUMIGAL_BUILD_TESTS:-ON}" >/dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}

case "$action" in
    build)
        install_missing
        build
        ;;
    test)
        add_test_packages
        install_missing
        LUMIGAL_BUILD_TESTS=ON build
        ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
        ;;
    run)
        # The window and the command line only: the test suites are most of the build.
        install_missing
        LUMIGAL_BUILD_TESTS=OFF build
        if [ -x "$build_dir/bin/lumigal" ]; then
            exec "$build_dir/bin/lumigal" "${@:2}"
        fi
        # No window built yet: show the command-line front end on the sample folder.
        cli="$build_dir/bin/lumigal-cli"
        gallery="$build_dir/sample-gallery"
        "$cli" --help
        echo
        mkdir -p "$gallery"
        echo "\$ lumigal-cli --set Misc.IncludeSubDirs=1 --set Misc.Column=4 --set Main.OuputFile=$gallery/index.html samples"
        "$cli" --set Misc.IncludeSubDirs=1 --set Misc.Column=4 --set "Main.OuputFile=$gallery/index.html" "$root/samples"
        echo "Open file://$gallery/index.html in a browser to see the gallery."
        ;;
    *)
        echo "usage: tools/dev.sh run|test|build" >&2
        exit 64
        ;;
esac
