// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernLinkText.h"

#include "html/WebText.h"

namespace lumigal {

namespace {

// Chooses the words of the links back and on: a custom text is escaped, while the standard words
// are already markup with entities and go out as they stand.
std::string linkText(bool custom, const std::string& text, const char* standard)
{
    // A custom text that is switched on but empty still gives the standard words.
    return custom && !text.empty() ? web::text(text) : std::string(standard);
}

} // namespace

std::string previousLinkText(const GalleryOptions& settings)
{
    return linkText(settings.UsePreviousText, settings.TextPreviousImageFile, "&laquo; Previous");
}

std::string nextLinkText(const GalleryOptions& settings)
{
    return linkText(settings.UseNextText, settings.TextNextImageFile, "Next &raquo;");
}

} // namespace lumigal
