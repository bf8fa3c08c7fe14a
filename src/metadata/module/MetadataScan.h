// SPDX-License-Identifier: MIT
#pragma once

#include "XmpText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumigal::metadata {

/// The kinds of image whose metadata the module reads: those the program lists that carry any.
enum class ImageKind { Other, Jpeg, Png, WebP };

/// What the blocks of metadata in a file hold, as far as the library will parse them, looked
/// at before it does. A block's memory in the library grows with its size and, for XMP, with
/// its elements and attributes: a packet of a million list items takes a gigabyte.
struct MetadataScan {
    ImageKind Kind = ImageKind::Other;
    /// Why the file's metadata is not to be parsed ("its XMP metadata holds more than 20000
    /// elements and attributes"); empty when it may be.
    std::string Problem;
    /// The namespaces its XMP packets declare.
    std::vector<XmpNamespace> Namespaces;
};

/// The most of each kind that the library is let parse: an XMP packet (JPEG's format keeps
/// it below 64 KiB), the EXIF and IPTC blocks (as cameras write them, and some room), a block
/// stored compressed (which the library inflates to at most 128 KiB), and all of them together.
inline constexpr std::size_t MaxXmpBytes = 1024 * 1024;
inline constexpr std::size_t MaxXmpItems = 20000;
inline constexpr std::size_t MaxXmpNamespaces = 256;
inline constexpr std::size_t MaxExifBytes = 256 * 1024;
inline constexpr std::size_t MaxIptcBytes = 256 * 1024;
inline constexpr std::size_t MaxCompressedBytes = 64 * 1024;
inline constexpr std::size_t MaxMetadataBytes = 2 * 1024 * 1024;

/// Looks at the open file fd (read with pread, its offset untouched): its kind, and whether its
/// metadata stays within the bounds above. Reads the blocks' headers and the blocks the library
/// parses that may hold XML (XMP, EXIF), and inflates the compressed ones it would parse. A file
/// cut short or damaged simply ends the look: the library then says what is wrong with it.
/// Throws std::bad_alloc only.
MetadataScan scanMetadata(int fd);

} // namespace lumigal::metadata
