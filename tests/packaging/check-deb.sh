#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package of the build folder, checks its contents and dependencies,
# unpacks it into a scratch root and runs the programs from there.
#   check-deb.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/lumigal_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -c "$deb" >"$scratch/contents"
for file in ./usr/bin/lumigal ./usr/bin/lumigal-cli ./usr/lib/lumigal/lumigal-imaging.so \
    ./usr/lib/lumigal/lumigal-metadata.so \
    ./usr/share/applications/org.example.Lumigal.desktop \
    ./usr/share/metainfo/org.example.Lumigal.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/lumigal.svg \
    ./usr/share/man/man1/lumigal.1 ./usr/share/man/man1/lumigal-cli.1 \
    ./usr/share/bash-completion/completions/lumigal-cli \
    ./usr/share/doc/lumigal/copyright; do
    grep -q " $file\$" "$scratch/contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libvips42; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$scratch/root"
version=$(LD_LIBRARY_PATH="$scratch/root/usr/lib" "$scratch/root/usr/bin/lumigal-cli" --version)
echo "$version" | grep -qE '^lumigal-cli [0-9]+\.[0-9]+\.[0-9]+$' || fail "lumigal-cli --version said: $version"
echo "installed: $version"

# The installed program finds its imaging module: thumbnails of the samples.
mkdir -p "$scratch/pics" "$scratch/config"
cp -r "$(dirname "$0")/../../samples/." "$scratch/pics"
XDG_CONFIG_HOME="$scratch/config" "$scratch/root/usr/bin/lumigal-cli" --thumbnails "$scratch/pics" >/dev/null \
    || fail "the installed lumigal-cli cannot make thumbnails"
[ -s "$scratch/pics/thumbs/meadow.png" ] || fail "the installed lumigal-cli made no thumbnail"
echo "installed: thumbnails made"
