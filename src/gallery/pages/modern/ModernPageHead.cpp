// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernPageHead.h"

#include "common/AsciiCase.h"
#include "html/WebText.h"

#include <algorithm>

namespace lumigal {

// Writes the opening of a modern page and screens the options that go into it. writeModernHead
// puts the result of pageLanguage into the html tag and hands that of siteAddress to sharingTags.
// Neither check reports a bad value: a refused language becomes "en", and a refused address
// becomes empty, which leaves out the preview tags. Title, Prefetch and StyleSheet are written as
// they come, so the caller must pass finished markup, while sharingTags escapes its own parts.
std::string pageLanguage(const GalleryOptions& options)
{
    const std::string& tag = options.Web.Language;
    // The empty test comes first because front() and back() need a character. "de-CH" passes;
    // "de_CH" and "en-" do not.
    const bool valid = !tag.empty() && tag.size() <= 35 && ascii::isLetter(tag.front()) && tag.back() != '-'
        && std::all_of(tag.begin(), tag.end(), [](char c) { return ascii::isLetterOrDigit(c) || c == '-'; });
    return valid ? tag : "en";
}

std::string siteAddress(const GalleryOptions& options)
{
    std::string address = options.Web.BaseUrl;
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    // Anything that could end the attribute or the element, or hide part of the address.
    const bool plain = std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, the bytes of non-ASCII letters would be negative where char is signed,
        // and would count as blanks.
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\'
            || c == 0x7F;
    });
    if (!web || !plain || address.find("://") + 3 >= address.size())
        return {};
    // sharingTags joins relative paths straight onto the address, so the slash must be there.
    if (address.back() != '/')
        address += '/';
    return address;
}

std::vector<std::string> sharingTags(
    const std::string& address, std::string_view title, std::string_view page, std::string_view image)
{
    std::vector<std::string> tags;
    if (address.empty())
        return tags;
    const std::string escapedAddress = web::text(address);
    tags.push_back("<meta property=\"og:type\" content=\"website\">");
    tags.push_back("<meta property=\"og:title\" content=\"" + web::text(title) + "\">");
    tags.push_back("<meta property=\"og:url\" content=\"" + escapedAddress + web::url(page) + "\">");
    if (!image.empty())
        tags.push_back("<meta property=\"og:image\" content=\"" + escapedAddress + web::url(image) + "\">");
    tags.push_back(std::string("<meta name=\"twitter:card\" content=\"")
        + (image.empty() ? "summary" : "summary_large_image") + "\">");
    return tags;
}

void writeModernHead(PageOutput& page, const GalleryOptions& settings, const ModernHead& head)
{
    page.line("<!DOCTYPE html>");
    page.line("<html lang=\"" + pageLanguage(settings) + "\">");
    page.line("<head>");
    page.line("<meta charset=\"utf-8\">");
    page.line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    page.line("<meta name=\"generator\" content=\"Lumigal\">");
    page.piece("<title>");
    page.piece(head.Title);
    page.line("</title>");
    // The tags own their text, so the temporary address may be gone once the loop runs.
    for (const std::string& tag : sharingTags(siteAddress(settings), head.PlainTitle, head.Page, head.Image))
        page.line(tag);
    if (!head.Prefetch.empty()) {
        page.piece("<link rel=\"prefetch\" href=\"");
        page.piece(head.Prefetch);
        page.line("\">");
    }
    page.line("<style>");
    page.piece(head.StyleSheet);
    page.line("</style>");
    page.line("</head>");
    page.line("<body>");
}

} // namespace lumigal
