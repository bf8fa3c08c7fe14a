#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of publishing a site against making only its web-sized copies with vipsthumbnail.
#
# Draws 12-megapixel JPEGs (4000x3000, Perlin noise so that they do not compress to nothing)
# with vips, then compares with hyperfine, side by side in one run:
#   lumigal-cli --site   a whole site made from nothing: thumbnails, web-sized copies (and the
#                        other sizes the settings ask for) and every page
#   vipsthumbnail -P2    only the 1600 px copies of the same files, two processes (xargs -P2)
# and prints the ratio. Goal: the site at most 1.0x the two-process vipsthumbnail.
#
# Then a second run of the same site with nothing changed, which must decode nothing, against
# a run of the same photos' site pages with no picture to make: a site always has thumbnails,
# so that run's settings leave out every other size (no doubles, no web-sized copies) and its
# thumbnails are made beforehand. Goal: the re-run at most 1.2x that run.
#
#   bench/site.sh                  48, then 200 images; Release build in build-release/
#   IMAGES=48 bench/site.sh        one count only
#   AGAINST=other/bin/lumigal-cli bench/site.sh
#                                  also times another build's site (of another branch, say) in
#                                  the same run, and prints this one's time against it
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-release}
counts=${IMAGES:-48 200}
runs=${RUNS:-5}

. "$root/bench/common.sh"
bench_prepare hyperfine libvips-tools cmake ninja-build g++ libvips-dev pkg-config

work=$(mktemp -d "${TMPDIR:-/tmp}/lumigal-site.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drawn"

# A few distinct photos; the others are copies of them.
drawn=4
echo "Drawing $drawn JPEGs of 12 megapixels ..."
for seed in $(seq 1 $drawn); do
    step="$work/drawn/$seed"
    vips perlin "$step.p.v" 4000 3000 --cell-size $((160 + 40 * seed)) --seed "$seed"
    vips linear "$step.p.v" "$step.c.v" "110 120 90" "128 120 110"
    vips cast "$step.c.v" "$step.u.v" uchar
    vips copy "$step.u.v" "$work/drawn/photo-$seed.jpg[Q=90]"
    rm -f "$step".*.v
done

settings="$work/none.ini"
for images in $counts; do
    pics="$work/pics-$images"
    mkdir -p "$pics"
    for i in $(seq 0 $((images - 1))); do
        cp "$work/drawn/photo-$((i % drawn + 1)).jpg" "$(printf '%s/photo-%03d.jpg' "$pics" "$i")"
    done
    site="$work/site-$images"
    vips_out="$work/vips-$images"
    mkdir -p "$vips_out"

    other_site="$work/other-site-$images"
    against=()
    if [ -n "${AGAINST:-}" ]; then
        against=(-n "other lumigal-cli --site ($images)" "$AGAINST --settings $settings --quiet --site $other_site $pics")
    fi

    echo "uptime: $(uptime)"
    hyperfine --warmup 1 --runs "$runs" --export-json "$work/site-$images.json" \
        --export-markdown "$work/site-$images.md" \
        --prepare "rm -rf $site $other_site $vips_out/*" \
        -n "lumigal-cli --site ($images)" "$cli --settings $settings --quiet --site $site $pics" \
        -n "vipsthumbnail 1600 -P2 ($images)" \
        "cd $pics && ls *.jpg | xargs -P2 -n8 vipsthumbnail --size 1600x1600 -o $vips_out/%s.jpg" \
        "${against[@]}"
    cat "$work/site-$images.md"
    python3 - "$work/site-$images.json" <<'PY'
import json, sys
means = [r["mean"] for r in json.load(open(sys.argv[1]))["results"]]
print(f"site / vipsthumbnail: {means[0] / means[1]:.2f}x (goal: at most 1.0x)")
if len(means) > 2:
    print(f"site / the other build's site: {means[0] / means[2]:.2f}x")
PY
    rm -rf "$other_site"

    # Both sites are made once before they are timed (hyperfine's --prepare above removed the
    # whole site before each run of either command). A run takes milliseconds: many runs.
    pages="$work/pages-$images"
    pages_settings="$work/pages-$images.ini"
    printf '[Web]\nStyle=1\nViewer=1\nAlbums=1\nHighDensity=0\nSiteFolder=%s\n[Thumbnails]\nLargeSize=0\n' \
        "$pages" >"$pages_settings"
    "$cli" --settings "$settings" --quiet --site "$site" "$pics"
    "$cli" --settings "$pages_settings" --quiet "$pics"
    touch "$work/before-rerun"
    echo "uptime: $(uptime)"
    hyperfine -N --warmup 3 --runs $((runs * 10)) --export-json "$work/rerun-$images.json" \
        --export-markdown "$work/rerun-$images.md" \
        -n "site re-run, nothing changed ($images)" "$cli --settings $settings --quiet --site $site $pics" \
        -n "site pages, no picture to make ($images)" "$cli --settings $pages_settings --quiet $pics"
    cat "$work/rerun-$images.md"
    remade=$(find "$site/thumbs" "$site/thumbs2x" "$site/medium" "$site/large" -type f ! -name '.*' -newer "$work/before-rerun" |
        wc -l)
    echo "pictures the re-runs wrote: $remade (goal: 0)"
    python3 - "$work/rerun-$images.json" <<'PY'
import json, sys
rerun, pages = (r["mean"] for r in json.load(open(sys.argv[1]))["results"])
print(f"re-run / pages alone: {rerun / pages:.2f}x (goal: at most 1.2x)")
PY
    rm -rf "$pics" "$site" "$vips_out" "$pages"
done
echo "uptime: $(uptime)"
