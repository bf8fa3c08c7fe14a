// SPDX-License-Identifier: MIT
// The pictures of one decode: from the decoded pixels in memory to every encoded size.
#pragma once

#include "ImagingModuleAbi.h"
#include "VectorCode.h"

#include <vips/vips.h>

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace lumigal::imaging {

/// Releases an object of the library; its last reference may free a resampler's code, so
/// every release of this module goes through here (see vectorCodeLock).
struct ObjectUnref {
    void operator()(void* object) const
    {
        const std::lock_guard lock(vectorCodeLock());
        g_object_unref(object);
    }
};
using Image = std::unique_ptr<VipsImage, ObjectUnref>;
using Source = std::unique_ptr<VipsSource, ObjectUnref>;

/// Replaces image by the result of an operation that returned status and out. out is taken by
/// reference: it is read only after the operation, an argument of the same call, has run.
bool step(Image& image, int status, VipsImage*& out);

/// The pixels of image in memory, kept by this thread for its next decode where they fit;
/// valid until the next call on this thread. Nothing when they cannot be decoded.
Image copyToMemory(const Image& image);

/// Frees the pixels this thread keeps for its next decode.
void dropKeptPixels();

/// Encodes each of wanted, of the sizes given, into made (parallel to them) from decoded, the
/// picture of largest, largest first, each other one shrunk from the smallest picture made
/// before it that holds it. False when one cannot be made.
bool makePictures(const Image& decoded, std::size_t largest, const std::vector<std::pair<int, int>>& sizes,
    std::span<const LumigalThumbnailOutput> wanted, std::vector<LumigalThumbnailImage>& made);

} // namespace lumigal::imaging
