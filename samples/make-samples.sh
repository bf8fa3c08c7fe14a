#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the small sample images that the README's example and the tests use. The results are
# committed, so this runs only when the samples are to change. Needs ImageMagick (convert).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# name, size, picture; -strip leaves out time stamps so the files come out the same each time.
make() {
    mkdir -p "$(dirname "$1")"
    convert -size "$2" "$3" -depth 8 -strip "$1"
}

make sunrise.jpg       64x40 gradient:gold-firebrick
make meadow.png        48x48 gradient:lightgreen-darkgreen
make lantern.gif       40x56 radial-gradient:yellow-darkred
make harbour/boats.jpeg 64x48 gradient:skyblue-navy
make harbour/pier.jpg  56x40 gradient:tan-saddlebrown
make harbour/gull.png  40x40 radial-gradient:white-slategray
make garden/tulip.gif  32x48 gradient:hotpink-purple
make garden/fern.png   48x32 gradient:palegreen-forestgreen
printf 'Not an image: the gallery leaves this file out.\n' > notes.txt
