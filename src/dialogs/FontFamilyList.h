// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QStringList>

namespace lumigal::dialogs {

/// What the font list needs to know of one installed font family.
struct FontFamilyInfo {
    QString Name; ///< as the font database names it, possibly with " [Foundry]"
    bool Scalable = false;
    bool Latin = false;
    bool Symbol = false;
};

/// The families the font list offers: scalable, with Latin letters, not symbol fonts, not the
/// generic aliases of the font configuration ("Sans Serif", "Serif", "Monospace" ...); sorted
/// by name without regard to case, each family once (the foundry part of a name dropped).
QStringList selectFontFamilies(const QList<FontFamilyInfo>& families);

/// selectFontFamilies() over the fonts installed for the screen.
QStringList installedFontFamilies();

} // namespace lumigal::dialogs
