// SPDX-License-Identifier: MIT
#pragma once

// The plain C interface between the thumbnail module and the imaging module, which is loaded
// only when a thumbnail has to be made. Only C types cross it, and no exception: the two sides
// may be built apart, and a run without thumbnails never loads the imaging library at all.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Raised whenever a function or structure below changes; a module of another version is refused.
#define LUMIGAL_IMAGING_ABI_VERSION 6

/// The results of lumigalImagingMakeThumbnails.
enum LumigalImagingStatus {
    LumigalImagingOk = 0, ///< image holds the encoded thumbnail
    LumigalImagingUnreadable = 1, ///< the source cannot be decoded; message may say why
    LumigalImagingFailed = 2, ///< the library itself failed; message says why
    /// The image has more pixels than MaxPixels, found from its header; the Width and Height
    /// of the first image say how many.
    LumigalImagingTooLarge = 3,
    LumigalImagingStopped = 4 ///< Stopped said so before the pictures were made
};

struct LumigalThumbnailRequest {
    const char* Source; ///< the image's path, for messages
    /// The image, opened for reading by the caller, who checked that it is a regular file and
    /// closes it after the call; the module reads it from its start and never from Source.
    int32_t Descriptor;
    /// An image of more pixels (width times height of the frame decoded) is refused
    /// (LumigalImagingTooLarge), found from its header before any pixel is decoded; 0: no limit.
    int64_t MaxPixels;
    /// Asked with StopContext before each read of the image, from any thread, and once the
    /// pictures are made: nonzero ends the call (LumigalImagingStopped). Null: never stopped.
    int32_t (*Stopped)(void* context);
    void* StopContext;
};

struct LumigalThumbnailImage {
    void* Bytes; ///< the encoded file, freed with lumigalImagingFree
    size_t Length;
    int32_t Width;
    int32_t Height;
};

/// One of the pictures lumigalImagingMakeThumbnails makes of a single decode.
struct LumigalThumbnailOutput {
    int32_t MaxWidth; ///< 0: the width is free
    int32_t MaxHeight; ///< 0: the height is free
    int32_t Quality; ///< JPEG quality, 1 to 100
    int32_t Jpeg; ///< nonzero: encode as JPEG, else as PNG
};

/// Every function below is exported under its own name; the program finds each by that name
/// (the texts below) and calls it as its type says. Declaring them here makes the compiler hold
/// each definition to that type.
#ifdef __cplusplus
#define LUMIGAL_IMAGING_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define LUMIGAL_IMAGING_EXPORT __attribute__((visibility("default")))
#endif

/// LUMIGAL_IMAGING_ABI_VERSION, for the program to refuse a module of another version.
typedef int32_t LumigalImagingAbiVersionFunction(void);
LUMIGAL_IMAGING_EXPORT LumigalImagingAbiVersionFunction lumigalImagingAbiVersion;
#define LUMIGAL_IMAGING_ABI_VERSION_SYMBOL "lumigalImagingAbiVersion"

/// Decodes the image of request once, at the size of the largest of the count outputs, and
/// makes each of the others by shrinking that decode. On LumigalImagingOk, images[k] holds
/// outputs[k]'s picture; on any other result none holds anything.
typedef int32_t LumigalImagingMakeThumbnailsFunction(const struct LumigalThumbnailRequest* request,
    const struct LumigalThumbnailOutput* outputs, int32_t count, struct LumigalThumbnailImage* images, char* message,
    size_t messageSize);
LUMIGAL_IMAGING_EXPORT LumigalImagingMakeThumbnailsFunction lumigalImagingMakeThumbnails;
#define LUMIGAL_IMAGING_MAKE_THUMBNAILS_SYMBOL "lumigalImagingMakeThumbnails"

/// Frees the Bytes of a LumigalThumbnailImage.
typedef void LumigalImagingFreeFunction(void* bytes);
LUMIGAL_IMAGING_EXPORT LumigalImagingFreeFunction lumigalImagingFree;
#define LUMIGAL_IMAGING_FREE_SYMBOL "lumigalImagingFree"

/// Frees what the library keeps for the calling thread.
typedef void LumigalImagingEndThreadFunction(void);
LUMIGAL_IMAGING_EXPORT LumigalImagingEndThreadFunction lumigalImagingEndThread;
#define LUMIGAL_IMAGING_END_THREAD_SYMBOL "lumigalImagingEndThread"

/// Nonzero when the library has a decoder for files whose names end in suffix (".heic", any
/// letter case); 0 when it has none, or when it cannot start.
typedef int32_t LumigalImagingCanReadFunction(const char* suffix);
LUMIGAL_IMAGING_EXPORT LumigalImagingCanReadFunction lumigalImagingCanRead;
#define LUMIGAL_IMAGING_CAN_READ_SYMBOL "lumigalImagingCanRead"

#ifdef __cplusplus
}
#endif
