#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package from a Release build of the programs, checks how they were built,
# the package's contents and dependencies, unpacks it into a scratch root and runs the programs
# from there.
#   check-deb.sh SOURCE_DIR RELEASE_BUILD_DIR SCRATCH_DIR
# The Release build is configured and brought up to date first; LUMIGAL_PACKAGE_BUILD_DIR names
# one that already exists (CI's) so that the programs are not built twice.
set -eu
source=$1
release=${LUMIGAL_PACKAGE_BUILD_DIR:-$2}
scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A new build folder is configured as a Release build of the programs; an existing one is only
# brought up to date, and the checks below tell whether it is one.
if [ ! -f "$release/CMakeCache.txt" ]; then
    cmake -S "$source" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGAL_BUILD_TESTS=OFF \
        >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "the Release build does not configure"; }
fi
cmake --build "$release" >"$scratch/build.log" 2>&1 || { tail -50 "$scratch/build.log"; fail "the Release build fails"; }

# Release flags: optimisation without assertions, and the hardening, on every program source.
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$release/CMakeCache.txt" || fail "$release is not a Release build"
commands=$(grep '"command"' "$release/compile_commands.json" | grep '/src/')
[ -n "$commands" ] || fail "no compile commands in $release"
for flag in ' -O[23] ' ' -DNDEBUG ' ' -fstack-protector-strong ' ' -D_FORTIFY_SOURCE=[23] '; do
    missing=$(echo "$commands" | grep -c -v -E -- "$flag" || true)
    [ "$missing" -eq 0 ] || fail "$missing program sources compiled without $flag"
done
if echo "$commands" | grep -q -- '-fsanitize'; then fail "the package build has the sanitizers"; fi
echo "Release flags: -O2 or -O3, -DNDEBUG, -fstack-protector-strong, -D_FORTIFY_SOURCE"

cpack -G DEB --config "$release/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/lumigal_*.deb)

dpkg-deb -c "$deb" >"$scratch/contents"
for file in ./usr/bin/lumigal ./usr/bin/lumigal-cli ./usr/lib/lumigal/lumigal-imaging.so \
    ./usr/lib/lumigal/lumigal-metadata.so \
    ./usr/share/applications/org.example.Lumigal.desktop \
    ./usr/share/metainfo/org.example.Lumigal.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/lumigal.svg \
    ./usr/share/man/man1/lumigal.1.gz ./usr/share/man/man1/lumigal-cli.1.gz \
    ./usr/share/bash-completion/completions/lumigal-cli \
    ./usr/share/doc/lumigal/copyright; do
    grep -q " $file\$" "$scratch/contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libvips42; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | grep -qw bash-completion || fail "Recommends lacks bash-completion: $recommends"

dpkg -x "$deb" "$scratch/root"
root=$scratch/root

for program in usr/bin/lumigal usr/bin/lumigal-cli usr/lib/lumigal/lumigal-imaging.so; do
    kind=$(file -b "$root/$program")
    case $kind in
        *", stripped"*) ;;
        *) fail "$program is not stripped: $kind" ;;
    esac
done
echo "stripped: lumigal, lumigal-cli, lumigal-imaging.so"
sh "$here/check-hardening.sh" --fortify "$root/usr/bin/lumigal" "$root/usr/bin/lumigal-cli" \
    "$root/usr/lib/lumigal/lumigal-imaging.so" >/dev/null || fail "the packaged programs lack hardening"

for page in lumigal lumigal-cli; do
    gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "man page $page.1.gz is not gzipped"
    for section in EXAMPLES FILES; do
        gzip -dc "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.SH \"\?$section\"\?\$" \
            || fail "man page $page.1.gz has no $section section"
    done
done
echo "man pages: gzipped, with EXAMPLES and FILES"

version=$(LD_LIBRARY_PATH="$root/usr/lib" "$root/usr/bin/lumigal-cli" --version)
echo "$version" | grep -qE '^lumigal-cli [0-9]+\.[0-9]+\.[0-9]+$' || fail "lumigal-cli --version said: $version"
echo "installed: $version"

# The installed program finds its imaging module: thumbnails of the samples.
mkdir -p "$scratch/pics" "$scratch/config"
cp -r "$source/samples/." "$scratch/pics"
XDG_CONFIG_HOME="$scratch/config" "$root/usr/bin/lumigal-cli" --thumbnails "$scratch/pics" >/dev/null \
    || fail "the installed lumigal-cli cannot make thumbnails"
[ -s "$scratch/pics/thumbs/meadow.png" ] || fail "the installed lumigal-cli made no thumbnail"
echo "installed: thumbnails made"
