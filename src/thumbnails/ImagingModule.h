// SPDX-License-Identifier: MIT
#pragma once

#include "common/RegularFile.h"
#include "thumbnails/ThumbnailMaker.h"
#include "thumbnails/imaging/ImagingModuleAbi.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace lumigal {

/// A thumbnail encoded in memory, not yet written.
struct EncodedThumbnail {
    std::string Bytes; ///< the whole JPEG or PNG file
    ThumbnailSize Size;
};

/// One of the pictures made of a single decode: its box and quality, and its encoding.
struct PictureRequest {
    ThumbnailSpec Spec;
    bool Jpeg = true;
};

/// The imaging library behind the thumbnails. It lives in a module of its own, loaded the first
/// time a thumbnail is made: a run without thumbnails never maps it and the hundred libraries
/// it needs, which would otherwise cost every run more time and memory than its search.
class ImagingModule {
public:
    /// Where this program's module lies: in the lumigal folder of the library folder beside the
    /// program's own folder, the same in the build tree and in an installation.
    static std::string defaultPath();

    /// The module at defaultPath(), loaded by the first call from any thread. Throws Error (on
    /// every call) when it cannot be loaded.
    static const ImagingModule& shared();

    /// True once shared() has loaded the module.
    static bool isShared();

    /// Loads the module at path; it is never unloaded. Throws Error naming the path and why it
    /// cannot be used (missing, not a regular file, truncated, not a module, of another
    /// version). The file is checked before the system loader sees it, so that neither a FIFO
    /// nor a truncated copy can hang or crash the program.
    static ImagingModule load(const std::string& path);

    /// Decodes source once, at the size of the largest of pictures (not empty), and encodes each
    /// picture as its spec and Jpeg say, the others shrunk from that decode: converted to sRGB by
    /// the embedded colour profile, without any metadata. The result is parallel to pictures.
    /// Thread-safe. Source is read only when it is (or a link leads to) a regular file; an image
    /// of more pixels than the strictest MaxPixels of pictures is refused from its header
    /// (ImageTooLargeError). Throws ThumbnailError when source cannot be decoded, its message
    /// saying why where that is known ("Cannot read the image "<path>": <reason>"), and Error
    /// when the library fails. Once stop (when given) is set, from any thread, the decode ends
    /// at its next read of the file and CancelledError is thrown.
    std::vector<EncodedThumbnail> makeThumbnails(const std::string& source, const std::vector<PictureRequest>& pictures,
        const std::atomic<bool>* stop = nullptr) const;

    /// The same from image, the file of source opened already: only its descriptor is read,
    /// source only names it in messages. An image that is not open is unreadable for the reason
    /// it gives.
    std::vector<EncodedThumbnail> makeThumbnails(const std::string& source, const RegularFile& image,
        const std::vector<PictureRequest>& pictures, const std::atomic<bool>* stop = nullptr) const;

    /// How many images this process has decoded (or tried to) for thumbnails, from any thread.
    static std::uint64_t decodeCount();

    /// Frees what the library keeps for the calling thread.
    void endThread() const;

    /// True when the library has a decoder for the files whose names end in suffix (".heic");
    /// false when it lacks one (a format whose plugin is not installed) or cannot start.
    bool canRead(const std::string& suffix) const;

private:
    ImagingModule() = default;

    LumigalImagingMakeThumbnailsFunction* m_make = nullptr;
    LumigalImagingFreeFunction* m_free = nullptr;
    LumigalImagingEndThreadFunction* m_endThread = nullptr;
    LumigalImagingCanReadFunction* m_canRead = nullptr;
};

} // namespace lumigal
