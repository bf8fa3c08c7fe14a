// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/plan/PictureSizes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal {

/// One picture a srcset offers the browser.
struct SrcsetPicture {
    std::string_view Source; ///< relative to the site folder, not yet escaped
    std::int32_t Width = 0;
};

/// How wide a page shows the picture of a srcset, which its sizes attribute tells.
enum class SrcsetSizes {
    FirstWidth, ///< at the width of the first (smallest) picture
    WindowWidth, ///< as wide as the window
};

/// The pictures a srcset offers, smallest first.
struct SrcsetChoice {
    std::array<SrcsetPicture, PictureSizeCount> Pictures = {};
    std::size_t Count = 0;

    /// True when there is a choice to offer: two pictures or more.
    bool offered() const { return Count >= 2; }
};

/// The pictures of set that use shows, in the order of the table, each only when it is wider
/// than the one before.
template <typename Text> SrcsetChoice srcsetChoice(const PictureSet<Text>& set, PictureUse use)
{
    SrcsetChoice choice;
    for (const PictureSizeRow& row : PictureSizes) {
        const PictureOf<Text>* picture = (row.Uses & use) != 0 ? set.find(row.Size) : nullptr;
        if (picture && (choice.Count == 0 || picture->Size.Width > choice.Pictures[choice.Count - 1].Width))
            choice.Pictures[choice.Count++] = SrcsetPicture { picture->Source, picture->Size.Width };
    }
    return choice;
}

/// Appends the srcset and sizes attributes (" srcset=\"A 120w, B 240w\" sizes=\"120px\"") that
/// offer the pictures of choice, each linked from the page through up ("../" per level);
/// nothing when choice offers none.
void appendSrcset(std::string& out, std::string_view up, const SrcsetChoice& choice, SrcsetSizes sizes);

/// The same for the pictures of set that use shows (srcsetChoice).
template <typename Text>
void appendSrcset(std::string& out, std::string_view up, const PictureSet<Text>& set, PictureUse use, SrcsetSizes sizes)
{
    appendSrcset(out, up, srcsetChoice(set, use), sizes);
}

} // namespace lumigal
