#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of a gallery run against the file-system limit.
#
# Builds a tree of 100,000 image files (1,000 folders, sizes varied, .jpg/.jpeg/.gif/.png in
# mixed letter case, plus non-images) in a temporary folder, then compares with hyperfine, on
# the warm tree:
#   lumigal-cli  a 24-column gallery, 250 images per page, subdirectories included (written as
#                a new gallery, and replacing the gallery of the previous run)
#   lumigal-cli  the same with sizes hidden (Misc.HideImageSize=1), as a new gallery
#   lumigal-cli  the same in the modern style (Web.Style=1), as a new gallery
#   find         listing the same images with their sizes
#   bench/reference_walker.cpp, built here: the least a run must do (two threads, getdents64
#                and fstatat, then as many bytes as that kind of gallery's pages written to
#                as many files), with and without sizes, and for the modern pages
# and prints, side by side, the ratios of the medians to find (goals: at most 0.5 for the
# gallery in either style, 0.2 with sizes hidden) and to the reference walker (goal: at most
# 1.2), and lumigal-cli's peak memory (goal: 20 MiB at 100,000 images, 48 MiB at 1,000,000,
# linear in between). Run it on an otherwise idle machine; it prints the load before and after.
#
#   bench/run.sh                 Release build in build-release/, then the comparison
#   BUILD_DIR=dir bench/run.sh   another build folder (configured as Release)
#   IMAGES=10000 bench/run.sh    a smaller tree (folders scale with it)
#   IMAGES=1000000 bench/run.sh  a million images (sparse files; building the tree takes minutes)
#   LAYOUT=one-folder bench/run.sh  every album inside one top-level folder ("photos"), the
#                                common layout, instead of the albums spread over the start
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-release}
images=${IMAGES:-100000}
folders=$(( images / 100 ))
layout=${LAYOUT:-spread}
case "$layout" in
    spread) albums="" ;;
    one-folder) albums="/photos" ;;
    *) echo "LAYOUT must be spread or one-folder, not $layout" >&2; exit 2 ;;
esac

. "$root/bench/common.sh"
bench_prepare hyperfine time cmake ninja-build g++ perl
reference="$build_dir/bin/reference_walker"
g++ -std=c++20 -O2 -pthread -o "$reference" "$root/bench/reference_walker.cpp"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumigal-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"

echo "Building a tree of $images images in $folders folders under $tree ($layout layout) ..."
# Sparse files: the sizes vary from 0 to 8 MB but take no disk space.
perl -e '
    use strict;
    my ($tree, $images, $folders, $albums) = @ARGV;
    srand(42);
    my @dirs;
    my $tops = int(sqrt($folders)) || 1;
    for my $t (0 .. $tops - 1) {
        my $top = sprintf("%s%s/Album %02d", $tree, $albums, $t);
        push @dirs, $top;
        for my $s (0 .. int($folders / $tops) - 2) {
            push @dirs, sprintf("%s/day_%03d", $top, $s);
        }
    }
    mkdir $tree or die "$tree: $!";
    mkdir "$tree$albums" or die "$tree$albums: $!" if $albums ne "";
    for my $d (@dirs) { mkdir $d or die "$d: $!"; }
    my @ext = ("jpg") x 8;
    push @ext, ("jpeg") x 2, ("gif") x 4, ("png") x 5, "JPG";
    for my $i (0 .. $images - 1) {
        my $dir = $dirs[$i % @dirs];
        my $name = sprintf("%s/IMG_%06d.%s", $dir, $i, $ext[int(rand(@ext))]);
        open(my $fh, ">", $name) or die "$name: $!";
        close $fh;
        truncate($name, int(rand() ** 3 * 8_000_000)) or die "$name: $!";
        if ($i % 10 == 0) {
            my $other = sprintf("%s/notes_%06d.%s", $dir, $i, ("txt", "xmp", "raw")[int(rand(3))]);
            open(my $oh, ">", $other) or die "$other: $!";
            close $oh;
        }
    }
' "$tree" "$images" "$folders" "$albums"

run_cli=("$cli" --settings "$work/none.ini" --set Misc.Column=24 --set Pictures.UseAmount=1
         --set Pictures.Amount=250 --set Misc.IncludeSubDirs=1 "$tree")
run_find=(find "$tree" -type f "(" -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.gif' -o -iname '*.png' ")"
          -printf '%s %p\n')

quote() { printf '%q ' "$@"; }
count=$("${run_find[@]}" | wc -l)
echo "find lists $count images; lumigal-cli says: $("${run_cli[@]}" | head -1)"

# The CLI as a fresh gallery (the pages of the previous run removed first), as one that
# replaces the pages of the previous run, and as a fresh gallery with sizes hidden. Replacing
# costs about what a fresh gallery does: a page takes the old one's place by an exchange rename,
# which does not make ext4 push the new page's data to the disk the way a plain rename over an
# existing file does.
pages="$tree/images*.html"
run_hidden=("${run_cli[@]:0:${#run_cli[@]}-1}" --set Misc.HideImageSize=1 "$tree")
run_modern=("${run_cli[@]:0:${#run_cli[@]}-1}" --set Web.Style=1 "$tree")
runs=10
[ "$images" -gt 200000 ] && runs=3

# The bytes and files of each kind of gallery, for the reference walker to write as many: the
# yardstick is the walk plus a writer of the same bytes.
# $pages is a pattern: it is expanded on purpose, here and in the prepare commands below.
# shellcheck disable=SC2086,SC2206
pages_of() {
    rm -f $pages
    "$@" >/dev/null
    local written=($pages)
    echo "$(cat "${written[@]}" | wc -c) ${#written[@]}"
}
read -r classic_bytes classic_files < <(pages_of "${run_cli[@]}")
read -r hidden_bytes hidden_files < <(pages_of "${run_hidden[@]}")
read -r modern_bytes modern_files < <(pages_of "${run_modern[@]}")
echo "pages: $classic_bytes bytes in $classic_files files; sizes hidden $hidden_bytes in $hidden_files;" \
    "modern $modern_bytes in $modern_files"
reference_for() { quote "$reference" "$@" "$tree" "$work/listing"; }
echo "load before: $(uptime)"
hyperfine --warmup 2 --min-runs "$runs" --export-json "$work/result.json" \
    --prepare "rm -f $pages" -n "lumigal-cli, new gallery" "$(quote "${run_cli[@]}")" \
    --prepare "true" -n "lumigal-cli, replacing the gallery" "$(quote "${run_cli[@]}")" \
    --prepare "rm -f $pages" -n "lumigal-cli, sizes hidden" "$(quote "${run_hidden[@]}")" \
    --prepare "rm -f $pages" -n "lumigal-cli, modern style" "$(quote "${run_modern[@]}")" \
    --prepare "true" -n find "$(quote "${run_find[@]}")" \
    --prepare "rm -f $work/listing*" -n "reference walker" "$(reference_for -b "$classic_bytes" -f "$classic_files")" \
    --prepare "rm -f $work/listing*" -n "reference walker, sizes hidden" \
    "$(reference_for -n -b "$hidden_bytes" -f "$hidden_files")" \
    --prepare "rm -f $work/listing*" -n "reference walker, modern pages" "$(reference_for -b "$modern_bytes" -f "$modern_files")"
echo "load after: $(uptime)"

mapfile -t medians < <(awk -F': ' '/"median"/ { gsub(/,/, "", $2); print $2 }' "$work/result.json")
# shellcheck disable=SC2086
peak() {
    rm -f $pages
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}
peak_kib=$(peak "${run_cli[@]}")
peak_hidden_kib=$(peak "${run_hidden[@]}")
peak_modern_kib=$(peak "${run_modern[@]}")

awk -v fresh="${medians[0]}" -v replacing="${medians[1]}" -v hidden="${medians[2]}" -v modern="${medians[3]}" \
    -v find="${medians[4]}" -v ref="${medians[5]}" -v refhidden="${medians[6]}" -v refmodern="${medians[7]}" -v kib="$peak_kib" \
    -v hkib="$peak_hidden_kib" -v mkib="$peak_modern_kib" -v images="$images" 'BEGIN {
    printf "\nmedians: lumigal-cli %.3f s (new gallery), %.3f s (replacing it), %.3f s (sizes hidden), %.3f s (modern style); find %.3f s\n", fresh, replacing, hidden, modern, find
    printf "         reference walker %.3f s, %.3f s with sizes hidden, %.3f s with the bytes of the modern pages\n", ref, refhidden, refmodern
    printf "%-28s %-14s %-14s %-14s %-14s\n", "", "new gallery", "replacing it", "sizes hidden", "modern style"
    printf "%-28s %-14.2f %-14.2f %-14.2f %-14.2f\n", "ratio lumigal-cli / find", fresh / find, replacing / find, hidden / find, modern / find
    printf "%-28s %-14s %-14s %-14s %-14s\n", "goal", "<= 0.50", "<= 0.50", "<= 0.20", "<= 0.50"
    printf "%-28s %-14.2f %-14.2f %-14.2f %-14.2f\n", "ratio lumigal-cli / walker", fresh / ref, replacing / ref, hidden / refhidden, modern / refmodern
    printf "%-28s %-14s %-14s %-14s %-14s\n", "goal", "<= 1.20", "<= 1.20", "<= 1.20", "<= 1.20"
    goal = 20 + (images - 100000) * 28 / 900000
    if (goal < 8) goal = 8
    printf "peak memory of lumigal-cli at %d images: %.1f MiB, %.1f MiB with sizes hidden, %.1f MiB in the modern style (goal <= %.0f MiB: %s)\n", \
        images, kib / 1024, hkib / 1024, mkib / 1024, goal, (kib / 1024 <= goal && hkib / 1024 <= goal && mkib / 1024 <= goal) ? "met" : "NOT met"
}'
