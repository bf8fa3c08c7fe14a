#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of thumbnail making against the tools people use for it.
#
# Makes a folder of real 12-megapixel JPEGs (4000x3000, noise so that they do not compress to
# nothing) with ImageMagick, then compares with hyperfine:
#   lumigal-cli    a gallery with 200 px thumbnails, made from nothing
#   vipsthumbnail  --size 200x200 over the same files, two processes (xargs -P2)
#   convert        ImageMagick's -thumbnail 200x200 with a JPEG size hint, two processes
# and, on the warm folder, an unchanged re-run with thumbnails against a run without them.
# Goals: lumigal-cli at most 1.0x the two-process vipsthumbnail, the re-run at most 1.2x.
#
#   bench/thumbnails.sh               48 images, Release build in build-release/
#   IMAGES=12 bench/thumbnails.sh     fewer images
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-release}
images=${IMAGES:-48}

. "$root/bench/common.sh"
bench_prepare hyperfine libvips-tools imagemagick cmake ninja-build g++ libvips-dev pkg-config

work=$(mktemp -d "${TMPDIR:-/tmp}/lumigal-thumbs.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pics" "$work/vips" "$work/magick"

echo "Making $images JPEGs of 12 megapixels in $work/pics ..."
convert -size 4000x3000 plasma:fractal -quality 90 "$work/pics/photo-000.jpg"
for i in $(seq 1 $((images - 1))); do
    cp "$work/pics/photo-000.jpg" "$(printf '%s/pics/photo-%03d.jpg' "$work" "$i")"
done

settings="$work/none.ini"
run_thumbs="$cli --settings $settings --set Thumbnails.Create=1 --set Thumbnails.Size=200 $work/pics"
run_plain="$cli --settings $settings $work/pics"
list="cd $work/pics && ls *.jpg"

echo "uptime: $(uptime)"
hyperfine --warmup 1 --runs 5 --export-markdown "$work/cold.md" \
    --prepare "rm -rf $work/pics/thumbs $work/vips/* $work/magick/*" \
    -n lumigal-cli "$run_thumbs" \
    -n "vipsthumbnail -P2" "$list | xargs -P2 -n8 vipsthumbnail --size 200x200 -o $work/vips/%s.jpg" \
    -n "convert -P2" "$list | xargs -P2 -I{} convert -define jpeg:size=400x400 {} -thumbnail 200x200 $work/magick/{}"

$run_thumbs >/dev/null
hyperfine --warmup 2 --runs 10 --export-markdown "$work/warm.md" \
    -n "re-run with thumbnails" "$run_thumbs" \
    -n "run without thumbnails" "$run_plain"

cat "$work/cold.md" "$work/warm.md"
echo "uptime: $(uptime)"
