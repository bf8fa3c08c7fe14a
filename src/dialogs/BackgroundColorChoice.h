// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <array>
#include <optional>

namespace lumigal::dialogs {

class WebSafeDialog;

/// The background colour choice behind the main window's colour swatch. With "216 Colors"
/// ticked it runs the palette dialog; otherwise the standard colour dialog, whose state this
/// object keeps for the program's lifetime: the colour it confirmed last (black at first) and
/// its 16 custom colours. That state is never taken from the current
/// background and never stored, so every program start begins with black and the table below.
class BackgroundColorChoice {
public:
    /// Custom colour slots A to P at program start, as 0x00BBGGRR.
    static constexpr std::array<ColorValue, 16> InitialCustomColors = {
        0xFFFFFF,
        0xFFFFFF,
        0xFFFFFF,
        0xFFFFFF,
        0x355E13,
        0x3863C7,
        0xDB6800,
        0xEAEA00,
        0x44B793,
        0xE4AC16,
        0x866187,
        0x008080,
        0xCACA00,
        0x009600,
        0x7A5E4B,
        0xA3A289,
    };

    /// `palette` is the program's palette dialog.
    explicit BackgroundColorChoice(WebSafeDialog& palette)
        : m_palette(palette)
    {
    }
    BackgroundColorChoice(const BackgroundColorChoice&) = delete;
    BackgroundColorChoice& operator=(const BackgroundColorChoice&) = delete;

    /// Runs the chooser that `webSafe` selects, modally. Returns the colour the user confirmed,
    /// or nothing when the chooser was cancelled (then no state changes).
    std::optional<ColorValue> choose(bool webSafe);

    /// The standard colour dialog's preset for its next opening.
    ColorValue currentColor() const { return m_currentColor; }
    /// The standard colour dialog's custom colours for its next opening.
    const std::array<ColorValue, 16>& customColors() const { return m_customColors; }

private:
    std::optional<ColorValue> runColorDialog();

    WebSafeDialog& m_palette;
    ColorValue m_currentColor = Black;
    std::array<ColorValue, 16> m_customColors = InitialCustomColors;
};

} // namespace lumigal::dialogs
