#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of reading the photos' own captions and dates against exiftool.
#
# Makes a folder of small JPEGs carrying EXIF, XMP and IPTC written by exiftool, then compares
# with hyperfine:
#   lumigal-cli  a modern gallery with captions from the photos, details and the date order
#   exiftool     -fast2 -DateTimeOriginal -ImageDescription -r over the same folder
# both with nothing cached, then a re-run (what the photos said cached from the run before)
# against a run without captions, details or order on the same folder.
# Goals: lumigal-cli at most 0.2x exiftool from nothing; a re-run at most 1.1x a run without.
#
#   bench/metadata.sh                 10000 photos, Release build in build-release/
#   IMAGES=1000 bench/metadata.sh     fewer photos
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-release}
images=${IMAGES:-10000}

. "$root/bench/common.sh"
bench_prepare hyperfine libvips-tools libimage-exiftool-perl cmake ninja-build g++ libvips-dev libexiv2-dev pkg-config

work=$(mktemp -d "${TMPDIR:-/tmp}/lumigal-metadata.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pics"

echo "Making $images tagged JPEGs in $work/pics ..."
vips black "$work/seed.jpg[strip]" 64 48
exiftool -q -q -overwrite_original -XMP-dc:Title='Harbour' -IPTC:Caption-Abstract='Boats at dawn' \
    -EXIF:DateTimeOriginal='2024:05:01 14:03:22' -EXIF:OffsetTimeOriginal=+02:00 -EXIF:Model='X100V' \
    -EXIF:FNumber=2 -EXIF:ExposureTime=0.005 -EXIF:ISO=200 "$work/seed.jpg"
for i in $(seq 0 $((images - 1))); do
    cp "$work/seed.jpg" "$(printf '%s/pics/photo-%05d.jpg' "$work" "$i")"
done

settings="$work/none.ini"
run_captions="$cli --settings $settings --style modern --captions --sort date --set Web.ShowExif=1 $work/pics"
run_plain="$cli --settings $settings --style modern $work/pics"

# The metadata cache lives in the scratch folder, emptied before each run from nothing.
export XDG_CACHE_HOME="$work/cache"
echo "uptime: $(uptime)"
hyperfine --warmup 1 --runs 5 --prepare "rm -rf $work/cache" --export-markdown "$work/read.md" \
    -n "lumigal-cli with captions, nothing cached" "$run_captions" \
    -n "exiftool -fast2" "exiftool -q -fast2 -DateTimeOriginal -ImageDescription -r $work/pics >/dev/null"
cat "$work/read.md"
$run_captions >/dev/null
hyperfine --warmup 1 --runs 10 --export-markdown "$work/rerun.md" \
    -n "lumigal-cli with captions, re-run" "$run_captions" \
    -n "lumigal-cli without" "$run_plain"
cat "$work/rerun.md"
echo "uptime: $(uptime)"
