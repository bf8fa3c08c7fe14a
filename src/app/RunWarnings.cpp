// SPDX-License-Identifier: MIT
#include "app/RunWarnings.h"

#include "dialogs/QtText.h"

#include <QStringList>

namespace lumigal::app {
namespace {

// A box taller than the screen hides its own button; the command line prints them all.
constexpr std::size_t Listed = 15;

QString listed(QString heading, const std::vector<std::string>& items)
{
    for (std::size_t i = 0; i < items.size() && i < Listed; ++i)
        heading += QLatin1Char('\n') + dialogs::fromNative(items[i]);
    if (items.size() > Listed)
        heading += QStringLiteral("\n... and %1 more").arg(items.size() - Listed);
    return heading;
}

} // namespace

std::optional<RunWarnings> runWarnings(const GalleryResult& result, bool site)
{
    // Not failures: the pages are complete and show these images without a thumbnail, or in a
    // site, which links nothing outside its folder, no picture of them. A format the imaging
    // library cannot read is named once, not image by image.
    QStringList parts;
    for (const UnreadableFormat& format : result.UnreadableFormats)
        parts << QString::fromUtf8(unreadableFormatText(format, site));
    std::vector<std::string> unreadable = result.Unreadable;
    for (const OversizedImage& image : result.TooLarge)
        unreadable.push_back(image.Source + " (" + std::to_string(image.Size.Width) + "x"
            + std::to_string(image.Size.Height) + " pixels, more than the limit of " + std::to_string(image.Limit)
            + " of [Thumbnails] MaxPixels)");
    // Never read on purpose: a link out of the image folder could publish a file that its
    // owner may not read.
    for (const std::string& image : result.LinkedOutside)
        unreadable.push_back(image + " (links outside the image folder)");
    if (!unreadable.empty())
        parts << listed(site
                ? QStringLiteral("These images could not be read, so the site shows no picture of them:\n")
                : QStringLiteral("These images could not be read, so their pages show them without a thumbnail:\n"),
            unreadable);
    const bool thumbnails = !parts.isEmpty();
    if (!result.CaptionWarnings.empty())
        parts << listed(QStringLiteral("Some captions and photo details could not be used, so their pages show "
                                       "what could be read:\n"),
            result.CaptionWarnings);
    if (parts.isEmpty())
        return std::nullopt;
    return RunWarnings { thumbnails && result.CaptionWarnings.empty() ? QStringLiteral("Thumbnails")
                                                                      : QStringLiteral("Warnings"),
        parts.join(QStringLiteral("\n\n")) };
}

} // namespace lumigal::app
