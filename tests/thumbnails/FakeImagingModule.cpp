// SPDX-License-Identifier: MIT
// A module that is not a usable imaging module: it names a version, and with
// FAKE_VERSION_OFFSET 0 it is of the right version but lacks every other function.
//
// With FAKE_PICTURES it is a whole imaging module without an imaging library, so that the
// threads of a batch can be watched by the thread sanitizer alone: a "photo" is a text file
// "WIDTH HEIGHT", and each picture of it is a text naming its size and encoding; a photo
// "WIDTH HEIGHT slow" is decoded until the caller says stop, ten seconds at most; any other
// file is unreadable.
#include "thumbnails/imaging/ImagingModuleAbi.h"

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingAbiVersion(void)
{
    return LUMIGAL_IMAGING_ABI_VERSION + FAKE_VERSION_OFFSET;
}

#ifdef FAKE_PICTURES

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The edges of a width x height image fitted into the box of output, never enlarged.
void fit(int width, int height, const LumigalThumbnailOutput& output, int32_t& fittedWidth, int32_t& fittedHeight)
{
    const double boxWidth = output.MaxWidth > 0 ? output.MaxWidth : width;
    const double boxHeight = output.MaxHeight > 0 ? output.MaxHeight : height;
    const double scale = std::min({ 1.0, boxWidth / width, boxHeight / height });
    fittedWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    fittedHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

} // namespace

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingMakeThumbnails(const LumigalThumbnailRequest* request,
    const LumigalThumbnailOutput* outputs, int32_t count, LumigalThumbnailImage* images, char* message,
    size_t messageSize)
{
    char text[64] = {};
    const ssize_t length = ::pread(request->Descriptor, text, sizeof text - 1, 0);
    int width = 0;
    int height = 0;
    if (length <= 0 || std::sscanf(text, "%d %d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::snprintf(message, messageSize, "not a fake photo");
        return LumigalImagingUnreadable;
    }
    if (std::strstr(text, "slow"))
        for (int waited = 0; waited < 10000; ++waited) {
            if (request->Stopped && request->Stopped(request->StopContext))
                return LumigalImagingStopped;
            ::usleep(1000);
        }
    for (int32_t k = 0; k < count; ++k) {
        LumigalThumbnailImage& image = images[k];
        fit(width, height, outputs[k], image.Width, image.Height);
        char picture[96];
        const int size = std::snprintf(picture, sizeof picture, "%dx%d q%d %s of %dx%d\n", image.Width, image.Height,
            outputs[k].Quality, outputs[k].Jpeg ? "jpeg" : "png", width, height);
        image.Bytes = std::malloc(static_cast<size_t>(size));
        std::memcpy(image.Bytes, picture, static_cast<size_t>(size));
        image.Length = static_cast<size_t>(size);
    }
    return LumigalImagingOk;
}

LUMIGAL_IMAGING_EXPORT void lumigalImagingFree(void* bytes)
{
    std::free(bytes);
}

LUMIGAL_IMAGING_EXPORT void lumigalImagingEndThread(void) { }

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingCanRead(const char*)
{
    return 1;
}

#endif
