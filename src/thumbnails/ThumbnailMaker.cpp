// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailMaker.h"

#include "common/AtomicFileWriter.h"
#include "thumbnails/ImagingModule.h"

#include <algorithm>

namespace lumigal {

namespace {

// ASCII letters only: std::tolower follows the process locale, which the window sets, and in
// some locales "I" does not lower to "i".
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// end is in lower case.
bool endsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
            [](char lower, char c) { return lowerAscii(c) == lower; });
}

} // namespace

std::string ThumbnailSpec::key() const
{
    const auto edge = [](std::int32_t pixels) { return pixels > 0 ? std::to_string(pixels) : std::string("-"); };
    return edge(MaxWidth) + "x" + edge(MaxHeight) + "q" + std::to_string(Quality);
}

std::string thumbnailRelativePath(std::string_view imageRelativePath)
{
    std::string path(imageRelativePath);
    if (endsWithNoCase(path, ".gif"))
        path += ".png";
    return path;
}

bool isJpegThumbnail(std::string_view path)
{
    return endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
}

ThumbnailSize makeThumbnail(const std::string& source, const std::string& target, const ThumbnailSpec& spec)
{
    const EncodedThumbnail thumbnail = ImagingModule::shared().makeThumbnail(source, spec, isJpegThumbnail(target));
    AtomicFileWriter::writeFile(target, thumbnail.Bytes, AtomicFileRules { .CreateFolders = true, .Exchange = true });
    return thumbnail.Size;
}

void endThumbnailThread()
{
    // A thread whose thumbnails were all up to date may run where the module was never
    // loaded; there is then nothing to free.
    if (ImagingModule::isShared())
        ImagingModule::shared().endThread();
}

} // namespace lumigal
