#!/usr/bin/env bash
# Speed of a gallery run against the file-system limit.
#
# Builds a tree of 100,000 image files (1,000 folders, sizes varied, .jpg/.jpeg/.gif/.png in
# mixed letter case, plus non-images) in a temporary folder, then compares with hyperfine, on
# the warm tree:
#   lumigal-cli  a 24-column gallery, 250 images per page, subdirectories included (written as
#                a new gallery, and replacing the gallery of the previous run)
#   find         listing the same images with their sizes
# and prints the ratios of the medians and lumigal-cli's peak memory. Goal: ratio <= 1.3 and a
# peak below 64 MiB.
#
#   bench/run.sh                 Release build in build-release/, then the comparison
#   BUILD_DIR=dir bench/run.sh   another build folder (configured as Release)
#   IMAGES=10000 bench/run.sh    a smaller tree (folders scale with it)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-release}
images=${IMAGES:-100000}
folders=$(( images / 100 ))

missing=()
for p in hyperfine time cmake ninja-build g++ perl; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIGAL_BUILD_GUI=OFF -DLUMIGAL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target lumigal-cli --parallel 2 >/dev/null
cli="$build_dir/src/cli/lumigal-cli"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumigal-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"

echo "Building a tree of $images images in $folders folders under $tree ..."
# Sparse files: the sizes vary from 0 to 8 MB but take no disk space.
perl -e '
    use strict;
    my ($tree, $images, $folders) = @ARGV;
    srand(42);
    my @dirs;
    my $tops = int(sqrt($folders)) || 1;
    for my $t (0 .. $tops - 1) {
        my $top = sprintf("%s/Album %02d", $tree, $t);
        push @dirs, $top;
        for my $s (0 .. int($folders / $tops) - 2) {
            push @dirs, sprintf("%s/day_%03d", $top, $s);
        }
    }
    mkdir $tree or die "$tree: $!";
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
' "$tree" "$images" "$folders"

run_cli=("$cli" --settings "$work/none.ini" --set Misc.Column=24 --set Pictures.UseAmount=1
         --set Pictures.Amount=250 --set Misc.IncludeSubDirs=1 "$tree")
run_find=(find "$tree" -type f "(" -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.gif' -o -iname '*.png' ")"
          -printf '%s %p\n')

quote() { printf '%q ' "$@"; }
count=$("${run_find[@]}" | wc -l)
echo "find lists $count images; lumigal-cli says: $("${run_cli[@]}" | head -1)"

# Two cases for the CLI: a fresh gallery (the pages of the previous run removed first), and one
# that replaces the pages of the previous run. Replacing costs more on ext4: renaming a new
# page over an existing one makes the file system push the new page's data to the disk.
pages="$tree/images*.html"
hyperfine --warmup 3 --min-runs 10 --export-json "$work/result.json" \
    --prepare "rm -f $pages" -n "lumigal-cli, new gallery" "$(quote "${run_cli[@]}")" \
    --prepare "true" -n "lumigal-cli, replacing the gallery" "$(quote "${run_cli[@]}")" \
    --prepare "true" -n find "$(quote "${run_find[@]}")"

medians=($(awk -F': ' '/"median"/ { gsub(/,/, "", $2); print $2 }' "$work/result.json"))
rm -f $pages
peak_kib=$(/usr/bin/time -v "${run_cli[@]}" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }')

awk -v fresh="${medians[0]}" -v replacing="${medians[1]}" -v find="${medians[2]}" -v kib="$peak_kib" 'BEGIN {
    printf "\nmedians: lumigal-cli %.3f s (new gallery), %.3f s (replacing it); find %.3f s\n", fresh, replacing, find
    printf "ratio lumigal-cli / find: %.2f new gallery, %.2f replacing it (goal <= 1.3)\n", fresh / find, replacing / find
    mib = kib / 1024
    printf "peak memory of lumigal-cli %.1f MiB (goal < 64 MiB: %s)\n", mib, mib < 64 ? "met" : "NOT met"
}'
