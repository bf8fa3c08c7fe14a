# SPDX-License-Identifier: MIT
# Shared by the benchmark scripts: installs the Debian packages given as arguments when they
# are missing, then builds a Release lumigal-cli into $build_dir and sets $cli.
# The script that sources this sets root and build_dir and uses cli.
# shellcheck shell=bash disable=SC2154,SC2034
bench_prepare() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi

    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DLUMIGAL_BUILD_GUI=OFF -DLUMIGAL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build_dir" --target lumigal-cli --parallel 2 >/dev/null
    cli="$build_dir/bin/lumigal-cli"
}
