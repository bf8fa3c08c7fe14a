// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/PictureSrcset.h"

#include "html/WebText.h"

namespace lumigal {

// Writes both attributes straight onto the end of a tag the caller is still building, hence the
// leading space, and leaves out untouched when fewer than two pictures are offered.
void appendSrcset(std::string& out, std::string_view up, const SrcsetChoice& choice, SrcsetSizes sizes)
{
    if (!choice.offered())
        return;
    out += " srcset=\"";
    for (std::size_t i = 0; i < choice.Count; ++i) {
        if (i > 0)
            out += ", ";
        out += up;
        web::appendUrl(out, choice.Pictures[i].Source);
        out += ' ';
        out += std::to_string(choice.Pictures[i].Width);
        out += 'w';
    }
    out += "\" sizes=\"";
    // The first picture exists here, as offered() needs two; widths 120 and 240 give "120px".
    if (sizes == SrcsetSizes::WindowWidth)
        out += "100vw";
    else
        out += std::to_string(choice.Pictures[0].Width) + "px";
    out += '"';
}

} // namespace lumigal
