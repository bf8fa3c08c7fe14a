// SPDX-License-Identifier: MIT
#pragma once

#include "common/Error.h"
#include "common/ImageEncoding.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

class FolderHandle;
class RegularFile;

/// An image could not be decoded: truncated, damaged or not an image at all.
class ThumbnailError : public Error {
public:
    using Error::Error;
};

/// An image has more pixels than the limit of its thumbnails (ThumbnailSpec::MaxPixels), found
/// from its header: it was not decoded. The message names the size, the limit and its key.
class ImageTooLargeError : public ThumbnailError {
public:
    ImageTooLargeError(const std::string& source, std::int32_t width, std::int32_t height, std::int64_t limit);
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::int64_t limit() const { return m_limit; }

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::int64_t m_limit;
};

/// The box a thumbnail fits into and how it is encoded.
struct ThumbnailSpec {
    std::int32_t MaxWidth = 200; ///< 0: the width is free
    std::int32_t MaxHeight = 200; ///< 0: the height is free
    std::int32_t Quality = 85; ///< JPEG quality, 1 to 100
    /// An image of more pixels is unreadable, found from its header before any pixel is
    /// decoded: decoding keeps up to a whole image in memory, on every core at once. 0: no
    /// limit. The default is that of the "[Thumbnails]" key "MaxPixels". Not part of key(): a
    /// thumbnail that was made is the same under any limit.
    std::int64_t MaxPixels = 100000000;
    /// A short text that differs whenever the thumbnail would differ ("200x200q85").
    std::string key() const;
    bool operator==(const ThumbnailSpec&) const = default;
};

struct ThumbnailSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const ThumbnailSize&) const = default;
};

/// The longest file name a thumbnail gets: the limit of the usual file systems.
inline constexpr std::size_t MaxThumbnailNameLength = 255;

/// Where the thumbnail of an image lies below the thumbnail folder when it is written with
/// encoding: at the image's own relative path when its name says that encoding already (see
/// isJpegThumbnail; ".png" for PNG), else with ".jpg" or ".png" appended, so that "a.gif" and
/// "a.png" never share a thumbnail and a browser takes each for what it is. A name too long
/// to take the ending is cut short (at a character's boundary) and given "~", 16 hex digits of
/// a hash of its whole name, its own extension and the ending: the same name on every run,
/// MaxThumbnailNameLength bytes at most.
std::string thumbnailRelativePath(std::string_view imageRelativePath, ImageEncoding encoding);

/// Another path for the thumbnail of the same image, for when thumbnailRelativePath would give
/// it the path of another image's thumbnail ("a.webp" and "a.webp.jpg" both give "a.webp.jpg"):
/// the image's relative path, "~", 16 hex digits of a hash of its name and attempt, and its own
/// extension, with the ending appended when that is not one already ("a.webp~….webp.jpg",
/// "a.webp.jpg~….jpg"); cut short as thumbnailRelativePath cuts names. Each attempt gives
/// another path, for a caller to try the next when one is taken.
std::string twinPicturePath(std::string_view imageRelativePath, ImageEncoding encoding, std::uint32_t attempt);

/// True when a thumbnail at this path is written as JPEG (".jpg" or ".jpeg" in any case);
/// every other thumbnail is PNG.
bool isJpegThumbnail(std::string_view path);

/// One picture of an image: name (one component) in Folder, fitted to Spec, encoded as
/// isJpegThumbnail(Name) says.
struct ThumbnailOutput {
    const FolderHandle* Folder = nullptr;
    std::string Name;
    ThumbnailSpec Spec;
};

/// Makes every one of outputs (not empty) from a single decode of source, at the size of the
/// largest; each other is shrunk from that decode. Each picture is the first frame, turned
/// upright by its EXIF orientation, converted to sRGB, shrunk to fit its box (never enlarged,
/// aspect kept), without any metadata. The files are written in order, each to a temporary file
/// renamed into place (AtomicFileWriter's folder form: nothing is followed or created there):
/// placing(k) is called (when given) once the pictures are made and before outputs[k] is
/// written, and written(k, size) once it is in place. Thread-safe. Throws ThumbnailError when
/// source cannot be decoded, IoError when a picture cannot be written, Error when the imaging
/// module cannot be loaded (ImagingModule), or what placing throws; a file that cannot be
/// written stops the rest, those written before stay. Once stop (when given) is set, from any
/// thread, the decode ends early and CancelledError is thrown, with nothing written.
void makeThumbnails(const std::string& source, const std::vector<ThumbnailOutput>& outputs,
    const std::function<void(std::size_t k, const ThumbnailSize& size)>& written,
    const std::atomic<bool>* stop = nullptr, const std::function<void(std::size_t k)>& placing = {});

/// The same from image, the file of source opened already, which alone is read (source only
/// names it in messages).
void makeThumbnails(const std::string& source, const RegularFile& image, const std::vector<ThumbnailOutput>& outputs,
    const std::function<void(std::size_t k, const ThumbnailSize& size)>& written,
    const std::atomic<bool>* stop = nullptr, const std::function<void(std::size_t k)>& placing = {});

/// True when the imaging library has a decoder for the files whose names end in suffix
/// (".heic"); a format whose plugin is not installed has none. Throws Error when the imaging
/// module cannot be loaded (ImagingModule).
bool imagingLibraryReads(const std::string& suffix);

} // namespace lumigal

namespace lumigal {

/// Frees what the image library keeps for the calling thread; a thread that made thumbnails
/// calls it before it ends.
void endThumbnailThread();

} // namespace lumigal
