// SPDX-License-Identifier: MIT
#pragma once

// The plain C interface between the program and the metadata module, which is loaded only by
// a run that shows or sorts by what the photos say about themselves. Only C types cross it, and
// no exception: a run that needs none of it never maps the metadata library at all.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Raised whenever a function or structure below changes; a module of another version is refused.
#define LUMIGAL_METADATA_ABI_VERSION 2

/// The results of lumigalMetadataRead.
enum LumigalMetadataStatus {
    LumigalMetadataOk = 0, ///< fields holds what was found (maybe nothing)
    LumigalMetadataUnreadable = 1, ///< the file's metadata cannot be read; message says why
    LumigalMetadataFailed = 2 ///< the library itself failed; message says why
};

/// The module reads JPEG, PNG and WebP files, the kinds the program lists that carry these
/// fields; any other kind has none. It measures a file's blocks of metadata before the library
/// parses any: one beyond its bounds (an XMP packet over 1 MiB or of more than 20000 XML
/// elements and attributes, EXIF or IPTC over 256 KiB...) makes the file Unreadable, the
/// message naming the bound.
struct LumigalMetadataRequest {
    const char* Source; ///< the image's path, for messages
    /// The image, opened for reading by the caller, who checked that it is a regular file and
    /// closes it after the call; the module reads it through the descriptor, never from Source.
    int32_t Descriptor;
    /// The keys to read, as the library spells them ("Exif.Photo.FNumber", "Xmp.dc.title",
    /// "Iptc.Application2.Caption"): only these are read, and no other ever leaves the module.
    const char* const* Keys;
    uint32_t KeyCount;
};

/// What was found: for each of the request's keys, in their order, its value as a NUL-terminated
/// text, empty when the image holds none (nothing at all when it holds none of them). A rational
/// value is "numerator/denominator"; a language alternative its default language's text.
struct LumigalMetadataFields {
    char* Bytes; ///< freed with lumigalMetadataFree
    size_t Length;
};

/// Every function below is exported under its own name; the program finds each by that name
/// (the texts below) and calls it as its type says. Declaring them here makes the compiler hold
/// each definition to that type.
#ifdef __cplusplus
#define LUMIGAL_METADATA_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define LUMIGAL_METADATA_EXPORT __attribute__((visibility("default")))
#endif

/// LUMIGAL_METADATA_ABI_VERSION, for the program to refuse a module of another version.
typedef int32_t LumigalMetadataAbiVersionFunction(void);
LUMIGAL_METADATA_EXPORT LumigalMetadataAbiVersionFunction lumigalMetadataAbiVersion;
#define LUMIGAL_METADATA_ABI_VERSION_SYMBOL "lumigalMetadataAbiVersion"

/// Reads the fields of the image of request into fields (LumigalMetadataOk), else says why in
/// message.
typedef int32_t LumigalMetadataReadFunction(const struct LumigalMetadataRequest* request,
    struct LumigalMetadataFields* fields, char* message, size_t messageSize);
LUMIGAL_METADATA_EXPORT LumigalMetadataReadFunction lumigalMetadataRead;
#define LUMIGAL_METADATA_READ_SYMBOL "lumigalMetadataRead"

/// Frees the Bytes of a LumigalMetadataFields.
typedef void LumigalMetadataFreeFunction(void* bytes);
LUMIGAL_METADATA_EXPORT LumigalMetadataFreeFunction lumigalMetadataFree;
#define LUMIGAL_METADATA_FREE_SYMBOL "lumigalMetadataFree"

#ifdef __cplusplus
}
#endif
