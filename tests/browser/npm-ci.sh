#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the browser test's npm packages into FOLDER (the test's folder in the build tree,
# which holds a copy of package.json and package-lock.json), exactly as the lock file pins them,
# unless the installed set is already up to date. The source tree never holds node_modules.
# Never downloads a browser: the test drives Debian's Chromium.
# usage: npm-ci.sh FOLDER
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1/package-lock.json" ]; then
    echo "usage: npm-ci.sh FOLDER (a folder holding package.json and package-lock.json)" >&2
    exit 64
fi
cd "$1"

for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool not found: install Debian's nodejs and npm (tools/dev.sh does)" >&2
        exit 1
    fi
done

# Two test runs of one build folder may start at once; one installs, the other waits.
exec 9<package-lock.json
flock 9

# npm keeps its own copy of the lock file in node_modules after a complete install.
installed=node_modules/.package-lock.json
if [ -f "$installed" ] && [ "$installed" -nt package-lock.json ] &&
    [ -f node_modules/playwright-core/package.json ] &&
    [ -f node_modules/html-validate/package.json ] &&
    [ -f node_modules/axe-core/package.json ]; then
    echo "npm packages up to date"
    exit 0
fi
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
