// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <QColor>

namespace lumigal::dialogs {

/// The core keeps colours as 0x00BBGGRR; Qt wants red, green and blue apart.
inline QColor toQColor(ColorValue color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

/// The opposite of toQColor(); any alpha is dropped.
inline ColorValue fromQColor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return ColorValue(qRed(rgb)) | ColorValue(qGreen(rgb)) << 8 | ColorValue(qBlue(rgb)) << 16;
}

} // namespace lumigal::dialogs
