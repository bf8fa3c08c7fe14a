// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailMaker.h"

#include "common/AsciiCase.h"
#include "common/AtomicFileWriter.h"
#include "common/FolderHandle.h"
#include "common/RegularFile.h"
#include "thumbnails/ImagingModule.h"

#include <algorithm>
#include <cstdint>

namespace lumigal {

namespace {

constexpr std::string_view JpegEnding = ".jpg";
constexpr std::string_view PngEnding = ".png";
// An extension longer than this is no extension worth keeping in a shortened name.
constexpr std::size_t MaxKeptExtension = 16;

} // namespace

ImageTooLargeError::ImageTooLargeError(
    const std::string& source, std::int32_t width, std::int32_t height, std::int64_t limit)
    : ThumbnailError("The image \"" + source + "\" has " + std::to_string(width) + "x" + std::to_string(height)
        + " pixels, which exceeds the limit of " + std::to_string(limit) + " pixels ([Thumbnails] MaxPixels)")
    , m_width(width)
    , m_height(height)
    , m_limit(limit)
{
}

std::string ThumbnailSpec::key() const
{
    const auto edge = [](std::int32_t pixels) { return pixels > 0 ? std::to_string(pixels) : std::string("-"); };
    return edge(MaxWidth) + "x" + edge(MaxHeight) + "q" + std::to_string(Quality);
}

namespace {

// A name shortened to fit, or told apart from another: the start of the name (cut at a
// character's boundary to fit), "~", 16 hex digits of a hash of the whole name and seed, the
// image's own extension (which tells its kind at a glance) and the ending unless that extension
// is one already.
std::string hashedPath(
    std::string path, std::size_t nameStart, std::string_view ending, bool endingKept, std::uint64_t seed)
{
    // FNV-1a: small, and the same in every run and on every machine.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = nameStart; i < path.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(path[i])) * 0x100000001b3ULL;
    for (; seed != 0; seed >>= 8)
        hash = (hash ^ (seed & 0xff)) * 0x100000001b3ULL;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string tail = "~";
    for (int shift = 60; shift >= 0; shift -= 4)
        tail += Hex[(hash >> shift) & 0xf];
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= nameStart && path.size() - dot <= MaxKeptExtension)
        tail += path.substr(dot);
    else
        endingKept = false;
    if (!endingKept)
        tail += ending;
    std::size_t keep = std::min(path.size(), nameStart + MaxThumbnailNameLength - tail.size());
    // Never a broken character: back up over UTF-8 continuation bytes.
    while (keep > nameStart && keep < path.size() && (static_cast<unsigned char>(path[keep]) & 0xc0) == 0x80)
        --keep;
    path.resize(keep);
    return path + tail;
}

} // namespace

std::string thumbnailRelativePath(std::string_view imageRelativePath, ImageEncoding encoding)
{
    std::string path(imageRelativePath);
    const bool jpeg = encoding == ImageEncoding::Jpeg;
    if (jpeg ? isJpegThumbnail(path) : ascii::endsWithIgnoringCase(path, PngEnding))
        return path;
    const std::string_view ending = jpeg ? JpegEnding : PngEnding;
    const std::size_t nameStart = path.rfind('/') + 1; // 0 when there is no folder
    if (path.size() - nameStart + ending.size() <= MaxThumbnailNameLength)
        return path + std::string(ending);
    return hashedPath(std::move(path), nameStart, ending, false, 0);
}

std::string twinPicturePath(std::string_view imageRelativePath, ImageEncoding encoding, std::uint32_t attempt)
{
    const bool jpeg = encoding == ImageEncoding::Jpeg;
    const std::string_view ending = jpeg ? JpegEnding : PngEnding;
    const bool kept
        = jpeg ? isJpegThumbnail(imageRelativePath) : ascii::endsWithIgnoringCase(imageRelativePath, PngEnding);
    const std::size_t nameStart = imageRelativePath.rfind('/') + 1;
    // The seed is never 0, so a twin's name is never the shortened form of the same name.
    return hashedPath(std::string(imageRelativePath), nameStart, ending, kept, std::uint64_t { attempt } + 1);
}

bool isJpegThumbnail(std::string_view path)
{
    return ascii::endsWithIgnoringCase(path, ".jpg") || ascii::endsWithIgnoringCase(path, ".jpeg");
}

namespace {

std::vector<PictureRequest> pictureRequests(const std::vector<ThumbnailOutput>& outputs)
{
    std::vector<PictureRequest> pictures;
    pictures.reserve(outputs.size());
    for (const ThumbnailOutput& output : outputs)
        pictures.push_back(PictureRequest { output.Spec, isJpegThumbnail(output.Name) });
    return pictures;
}

void writePictures(const std::vector<EncodedThumbnail>& made, const std::vector<ThumbnailOutput>& outputs,
    const std::function<void(std::size_t k, const ThumbnailSize& size)>& written,
    const std::function<void(std::size_t k)>& placing)
{
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        if (placing)
            placing(k);
        AtomicFileWriter::writeFile(
            *outputs[k].Folder, outputs[k].Name, made[k].Bytes, AtomicFileRules { .Exchange = true });
        if (written)
            written(k, made[k].Size);
    }
}

} // namespace

void makeThumbnails(const std::string& source, const std::vector<ThumbnailOutput>& outputs,
    const std::function<void(std::size_t k, const ThumbnailSize& size)>& written, const std::atomic<bool>* stop,
    const std::function<void(std::size_t k)>& placing)
{
    writePictures(
        ImagingModule::shared().makeThumbnails(source, pictureRequests(outputs), stop), outputs, written, placing);
}

void makeThumbnails(const std::string& source, const RegularFile& image, const std::vector<ThumbnailOutput>& outputs,
    const std::function<void(std::size_t k, const ThumbnailSize& size)>& written, const std::atomic<bool>* stop,
    const std::function<void(std::size_t k)>& placing)
{
    writePictures(ImagingModule::shared().makeThumbnails(source, image, pictureRequests(outputs), stop), outputs,
        written, placing);
}

bool imagingLibraryReads(const std::string& suffix)
{
    return ImagingModule::shared().canRead(suffix);
}

void endThumbnailThread()
{
    // A thread whose thumbnails were all up to date may run where the module was never
    // loaded; there is then nothing to free.
    if (ImagingModule::isShared())
        ImagingModule::shared().endThread();
}

} // namespace lumigal
