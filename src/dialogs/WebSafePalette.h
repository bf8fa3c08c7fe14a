// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <QImage>

namespace lumigal::dialogs {

/// Size of the palette picture in pixels.
inline constexpr int PaletteWidth = 366;
inline constexpr int PaletteHeight = 61;

/// The colour the palette picture shows at (x, y): the colour of the 9 x 9 cell holding the
/// point, or black on every separating line, gap and border. Six bands from the top lower the
/// green, six blocks from the left raise the red, six cells in a block raise the blue, each in
/// steps of 0x33. Points outside the picture are black too.
ColorValue paletteColorAt(int x, int y);

/// The 366 x 61 picture of the 216 web-safe colours, drawn from paletteColorAt().
const QImage& webSafePalette();

} // namespace lumigal::dialogs
