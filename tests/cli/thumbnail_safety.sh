#!/bin/sh
# SPDX-License-Identifier: MIT
# Thumbnails are never written through a link planted below the thumbnail folder, and an image
# that links to a file outside the image folder is never decoded: the run names it instead.
# Usage: thumbnail_safety.sh CLI SCRATCH SAMPLES
set -u
cli=$1 dir=$2 samples=$3
export XDG_CONFIG_HOME="$dir/config"
fail() { echo "FAIL: $*"; exit 1; }
fresh() { rm -rf "$dir/case" && mkdir -p "$dir/case" && cd "$dir/case" || exit 1; here=$(pwd -P); }

# A subfolder of the thumbnail folder that links elsewhere.
fresh
mkdir -p t/sub t/thumbs o && cp "$samples/sunrise.jpg" t/sub/victim.jpg && echo precious >o/victim.jpg || exit 1
ln -s "$here/o" t/thumbs/sub || exit 1
"$cli" -r --thumbnails t >out 2>err && fail "the run wrote through a link"
[ "$(cat o/victim.jpg)" = precious ] || fail "the file behind the link was replaced"
[ -e t/images.html ] && fail "a page was written"
grep -qF "$here/t/thumbs/sub\": it is a symbolic link" err || fail "unclear message: $(cat err)"

# An image that links to a file outside the image folder, which its owner alone may read.
fresh
mkdir -p pub secret && cp "$samples/sunrise.jpg" secret/private.jpg && chmod 600 secret/private.jpg || exit 1
cp "$samples/meadow.png" pub/ && ln -s "$here/secret/private.jpg" pub/holiday.jpg || exit 1
"$cli" --thumbnails pub >out 2>err || fail "the run failed: $(cat err)"
[ -e pub/thumbs/holiday.jpg ] && fail "the linked file got a thumbnail"
[ -e pub/thumbs/meadow.png ] || fail "the plain image got no thumbnail"
grep -qxF "lumigal-cli: warning: the image \"$here/pub/holiday.jpg\" links outside the image directory, so it was not read; its cell shows the image without a thumbnail" err \
    || fail "no clear warning: $(cat err)"
echo "thumbnails written safely"
