// SPDX-License-Identifier: MIT
#include "dialogs/WebSafePalette.h"

#include "dialogs/ColorConvert.h"

namespace lumigal::dialogs {

namespace {
constexpr int CellStep = 10; // a 9-pixel cell and the line after it
constexpr int BlockStep = 61; // six cells, then the second gap column
constexpr ColorValue ComponentStep = 0x33;
} // namespace

ColorValue paletteColorAt(int x, int y)
{
    if (x < 1 || x >= PaletteWidth || y < 0 || y >= PaletteHeight)
        return Black;
    if (y % CellStep == 0)
        return Black; // the seven horizontal lines
    const int band = y / CellStep;

    const int block = (x - 1) / BlockStep;
    const int inBlock = (x - 1) % BlockStep;
    // Offset 9, 19, ... 49 is a line between cells, 59 and 60 the gap before the next block
    // (and 59 of the last block the right border).
    if (inBlock % CellStep == CellStep - 1 || inBlock == BlockStep - 1)
        return Black;
    const int cell = inBlock / CellStep;

    const ColorValue red = ComponentStep * ColorValue(block);
    const ColorValue green = 0xFF - ComponentStep * ColorValue(band);
    const ColorValue blue = ComponentStep * ColorValue(cell);
    return red | green << 8 | blue << 16;
}

const QImage& webSafePalette()
{
    static const QImage picture = [] {
        QImage image(PaletteWidth, PaletteHeight, QImage::Format_RGB32);
        for (int y = 0; y < PaletteHeight; ++y)
            for (int x = 0; x < PaletteWidth; ++x)
                image.setPixelColor(x, y, toQColor(paletteColorAt(x, y)));
        return image;
    }();
    return picture;
}

} // namespace lumigal::dialogs
