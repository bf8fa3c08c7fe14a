// SPDX-License-Identifier: MIT
// The imaging module: decodes an image with libvips and encodes its thumbnail in memory. The
// thumbnail module writes the file, so temporary files stay under the program's own care.
#include "ImagingModuleAbi.h"
#include "VipsPictures.h"
#include "VipsStop.h"

#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace lumigal::imaging;
using Source = std::unique_ptr<VipsSource, ObjectUnref>;

// The library's warnings about damaged files (a libjpeg complaint, "read gave 2 warnings") go
// nowhere: the program names the images it cannot read itself, once each, and --quiet means
// quiet. Errors still end in a failed call, which is what counts.
void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) { }

// Thumbnails of a run are made on all cores by the run's own threads, one image each, so
// libvips itself works single-threaded; its operation cache is off because a run never asks
// for the same image twice and a source may change between two runs of one process.
std::atomic<bool> vipsStarted = false;
std::string startError;

bool startVips()
{
    static std::once_flag started;
    std::call_once(started, [] {
        g_log_set_handler("VIPS",
            static_cast<GLogLevelFlags>(
                G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
            dropMessage, nullptr);
        if (VIPS_INIT("lumigal") != 0) {
            startError = vips_error_buffer();
            vips_error_clear();
            return;
        }
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        vips_cache_set_max_files(0);
        // Loaders the library marks as not hardened for outside input (SVG, PDF, FITS, JPEG
        // 2000, ImageMagick's...) never run: a "photo.jpg" of a few hundred bytes of SVG would
        // otherwise render for minutes. None of them reads a format the program lists.
        vips_block_untrusted_set(TRUE);
        vipsStarted = true;
        // libvips keeps idle threads of its own; they are ended and joined at exit rather than
        // cut off. The sanitizers' leak check also cannot walk the thread-local storage of live
        // threads of a library loaded at run time, and would crash trying.
        std::atexit([] { vips_shutdown(); });
    });
    return vipsStarted;
}

int32_t unreadable()
{
    // The error buffer is shared by all threads, so its text may belong to another image.
    vips_error_clear();
    return LumigalImagingUnreadable;
}

void copyMessage(const std::string& text, char* message, size_t messageSize)
{
    if (messageSize == 0)
        return;
    const size_t length = std::min(text.size(), messageSize - 1);
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

// The size of the image in source from its header alone: no loader decodes a pixel before
// one is asked for, so a file that claims a huge image costs nothing here. The header of an
// animated GIF gives its first frame, the only one a thumbnail decodes.
struct HeaderSize {
    int Width;
    int Height;
    bool Jpeg; ///< read by the JPEG loader, which can decode at 1/2, 1/4 or 1/8 of the size
    int Orientation; ///< EXIF orientation, 1 to 8; 5 to 8 turn it a quarter
};

std::optional<HeaderSize> headerSize(VipsSource* source)
{
    const Image header(vips_image_new_from_source(source, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!header)
        return std::nullopt;
    const char* loader = nullptr;
    int orientation = 1;
    if (vips_image_get_typeof(header.get(), VIPS_META_LOADER))
        vips_image_get_string(header.get(), VIPS_META_LOADER, &loader);
    if (vips_image_get_typeof(header.get(), VIPS_META_ORIENTATION))
        vips_image_get_int(header.get(), VIPS_META_ORIENTATION, &orientation);
    return HeaderSize { vips_image_get_width(header.get()), vips_image_get_height(header.get()),
        loader && std::string_view(loader).starts_with("jpegload"), orientation };
}

// Takes pixels stored in the colour space of an embedded profile (Adobe RGB, Display P3) to
// sRGB, which is what a browser assumes of an image without a profile, as thumbnails are.
// An image without a profile is taken to be sRGB already. A profile the colour library cannot
// use leaves the pixels as they are: the picture is still worth showing.
void toSrgbByProfile(Image& image)
{
    if (!vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME))
        return;
    VipsImage* out = nullptr;
    if (vips_icc_transform(image.get(), &out, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_RELATIVE, nullptr) == 0)
        image.reset(out);
    else
        vips_error_clear();
}

// A file loader that names the file name's suffix among its own and has a twin that reads
// from a source, as thumbnails are read ("webpload" and "webpload_source"): a format whose
// plugin is not installed has neither. Only the file loaders list suffixes.
void* readsSuffix(void* item, void* fileName, void*)
{
    const auto* format = static_cast<const VipsForeignClass*>(item);
    const auto* object = reinterpret_cast<const VipsObjectClass*>(format);
    if (!format->suffs || !vips_filename_suffix_match(static_cast<const char*>(fileName), format->suffs))
        return nullptr;
    // No exception may cross the library's own frames, so the name is built without allocating.
    char sourceLoader[128];
    const int length = std::snprintf(sourceLoader, sizeof sourceLoader, "%s_source", object->nickname);
    if (length < 0 || static_cast<size_t>(length) >= sizeof sourceLoader)
        return nullptr;
    return vips_type_find("VipsOperation", sourceLoader) != 0 ? item : nullptr;
}

int edge(int32_t box)
{
    return box > 0 ? box : VIPS_MAX_COORD;
}

// The output whose box holds every other box, if there is one: the first of equal ones.
std::optional<std::size_t> holdingBox(std::span<const LumigalThumbnailOutput> wanted)
{
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const bool holdsAll = std::all_of(wanted.begin(), wanted.end(), [&](const LumigalThumbnailOutput& other) {
            return edge(wanted[k].MaxWidth) >= edge(other.MaxWidth)
                && edge(wanted[k].MaxHeight) >= edge(other.MaxHeight);
        });
        if (holdsAll)
            return k;
    }
    return std::nullopt;
}

bool sideways(const HeaderSize& header)
{
    return header.Orientation >= 5 && header.Orientation <= 8;
}

// A JPEG's picture for output's box, its pixels not yet decoded and not yet upright; nothing
// when the picture would be thinner than a pixel. The JPEG library decodes at the smallest of
// 1/2, 1/4 and 1/8 of the size that still holds the picture, scaling in its transform, which
// costs a fraction of a full decode; lanczos resampling takes it the rest of the way. (The
// thumbnail operation keeps twice that size for its resampling, at about a third more cost
// for a web-sized copy, for a difference hardly measurable on photos.)
Image fittedJpeg(VipsSource* source, const HeaderSize& header, const LumigalThumbnailOutput& output)
{
    const bool turned = sideways(header);
    const double boxWidth = edge(turned ? output.MaxHeight : output.MaxWidth);
    const double boxHeight = edge(turned ? output.MaxWidth : output.MaxHeight);
    const double factor = std::max(header.Width / boxWidth, header.Height / boxHeight);
    int shrink = 1;
    while (shrink < 8 && shrink * 2 <= factor)
        shrink *= 2;
    VipsImage* out = nullptr;
    Image image;
    if (!step(image,
            vips_jpegload_source(source, &out, "shrink", shrink, "fail_on", VIPS_FAIL_ON_TRUNCATED, "access",
                VIPS_ACCESS_SEQUENTIAL, nullptr),
            out))
        return nullptr;
    const double width = vips_image_get_width(image.get());
    const double height = vips_image_get_height(image.get());
    const double scale = std::min(boxWidth / width, boxHeight / height);
    if (scale >= 1.0)
        return image;
    if (std::lround(width * scale) < 1 || std::lround(height * scale) < 1)
        return nullptr;
    if (!step(image, withVectorCode([&] { return vips_resize(image.get(), &out, scale, nullptr); }), out))
        return nullptr;
    return image;
}

// Sets up the decode of source fitted to output's box, into out. A truncated file is an error
// rather than a picture with a grey lower part; reading from a source, libvips hands fail_on to
// some loaders (JPEG's among them) only through the option string.
int thumbnailOf(VipsSource* source, const LumigalThumbnailOutput& output, VipsImage*& out)
{
    return withVectorCode([&] {
        return vips_thumbnail_source(source, &out, edge(output.MaxWidth), "height", edge(output.MaxHeight), "size",
            VIPS_SIZE_DOWN, "fail_on", VIPS_FAIL_ON_TRUNCATED, "option_string", "fail_on=truncated", nullptr);
    });
}

// The size of output's picture of the image in source, as its own decode gives it, found from
// the headers alone: no pixel is decoded until one is asked for. Shrinking one decode to this
// size, rather than fitting it into the box, keeps every picture to the pixel of the one made
// on its own: a loader's shrink-on-load rounds the edges its own way.
std::optional<std::pair<int, int>> pictureSize(
    VipsSource* source, const HeaderSize& header, const LumigalThumbnailOutput& output)
{
    VipsImage* out = nullptr;
    Image picture;
    if (header.Jpeg)
        picture = fittedJpeg(source, header, output);
    if (!picture && !step(picture, thumbnailOf(source, output, out), out))
        return std::nullopt;
    const int width = vips_image_get_width(picture.get());
    const int height = vips_image_get_height(picture.get());
    if (header.Jpeg && sideways(header))
        return std::pair { height, width };
    return std::pair { width, height };
}

// Decodes the image of source fitted to output's box, upright and in sRGB; nothing when it
// cannot be decoded. Shrink-on-load and EXIF rotation happen here.
Image decode(VipsSource* source, const HeaderSize& header, const LumigalThumbnailOutput& output)
{
    VipsImage* out = nullptr;
    Image image;
    if (header.Jpeg)
        image = fittedJpeg(source, header, output);
    if (image && header.Orientation != 1) {
        // Turning reads the picture out of order, which a sequential decode cannot do.
        Image inMemory(vips_image_copy_memory(image.get()));
        if (!inMemory || !step(image, vips_autorot(inMemory.get(), &out, nullptr), out))
            return nullptr;
    }
    if (!image && !step(image, thumbnailOf(source, output, out), out))
        return nullptr;
    toSrgbByProfile(image);
    const VipsInterpretation kind = vips_image_guess_interpretation(image.get());
    if (kind != VIPS_INTERPRETATION_sRGB && kind != VIPS_INTERPRETATION_B_W
        && !step(image, vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr), out))
        return nullptr;
    return image;
}

} // namespace

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingAbiVersion(void)
{
    return LUMIGAL_IMAGING_ABI_VERSION;
}

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingMakeThumbnails(const LumigalThumbnailRequest* request,
    const LumigalThumbnailOutput* outputs, int32_t count, LumigalThumbnailImage* images, char* message,
    size_t messageSize)
{
    std::vector<LumigalThumbnailImage> made;
    const auto drop = [&made] {
        for (const LumigalThumbnailImage& image : made)
            g_free(image.Bytes);
        made.clear();
    };
    try {
        if (count <= 0) {
            copyMessage("No picture was asked for.", message, messageSize);
            return LumigalImagingFailed;
        }
        if (!startVips()) {
            copyMessage("Cannot start the image library: " + startError, message, messageSize);
            return LumigalImagingFailed;
        }
        const StopCheck stop { request->Stopped, request->StopContext };
        // A failure after a stop is the stop's doing.
        const auto failed = [&]() -> int32_t {
            if (!stop.stopped())
                return unreadable();
            vips_error_clear();
            return LumigalImagingStopped;
        };
        if (stop.stopped())
            return LumigalImagingStopped;
        const Source source(stoppableSource(request->Descriptor, stop));
        if (!source)
            return unreadable();
        // Decoders keep a whole progressive JPEG, interlaced PNG or GIF frame in memory, so a
        // small file that claims a huge image could take gigabytes: its size is checked first.
        const auto size = headerSize(source.get());
        if (!size)
            return unreadable();
        if (request->MaxPixels > 0 && int64_t(size->Width) * size->Height > request->MaxPixels) {
            copyMessage("it has " + std::to_string(size->Width) + "x" + std::to_string(size->Height)
                    + " pixels, which exceeds the limit of " + std::to_string(request->MaxPixels) + " pixels",
                message, messageSize);
            images[0] = LumigalThumbnailImage { nullptr, 0, size->Width, size->Height };
            return LumigalImagingTooLarge;
        }

        const std::span<const LumigalThumbnailOutput> wanted(outputs, static_cast<std::size_t>(count));
        // The largest picture is decoded; every other keeps the image's aspect, so it fits
        // inside. When one box holds all the others, its picture is the largest and has the
        // decode's own size: only the other pictures' headers are read.
        const std::optional<std::size_t> holding = holdingBox(wanted);
        std::vector<std::pair<int, int>> sizes(wanted.size());
        std::size_t largest = holding.value_or(0);
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (holding == k)
                continue;
            const auto picture = pictureSize(source.get(), *size, wanted[k]);
            if (!picture)
                return failed();
            sizes[k] = *picture;
            if (!holding
                && int64_t(picture->first) * picture->second > int64_t(sizes[largest].first) * sizes[largest].second)
                largest = k;
        }
        Image decoded = decode(source.get(), *size, wanted[largest]);
        if (!decoded)
            return failed();
        // The other pictures are shrunk from the pixels in memory; without this each would
        // decode the file again, and a stream cannot be read twice.
        if (count > 1) {
            Image inMemory = copyToMemory(decoded);
            if (!inMemory)
                return failed(); // pixels are decoded only now, so a damaged file shows up here
            decoded = std::move(inMemory);
        }
        if (holding)
            sizes[largest] = { vips_image_get_width(decoded.get()), vips_image_get_height(decoded.get()) };
        made.resize(wanted.size());
        // A decoder may take a read that failed for the end of the file.
        if (!makePictures(decoded, largest, sizes, wanted, made) || stop.stopped()) {
            drop();
            return failed();
        }
        std::copy(made.begin(), made.end(), images);
        return LumigalImagingOk;
    } catch (const std::exception& error) {
        drop();
        copyMessage(std::string("The image library failed: ") + error.what(), message, messageSize);
        return LumigalImagingFailed;
    }
}

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingCanRead(const char* suffix)
{
    try {
        if (!startVips())
            return 0;
        std::string fileName = std::string("image") + suffix;
        return vips_foreign_map("VipsForeignLoad", readsSuffix, fileName.data(), nullptr) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

LUMIGAL_IMAGING_EXPORT void lumigalImagingFree(void* bytes)
{
    g_free(bytes);
}

LUMIGAL_IMAGING_EXPORT void lumigalImagingEndThread(void)
{
    // A thread whose thumbnails were all up to date never started the library, which has then
    // nothing to free and must not be called.
    if (vipsStarted)
        vips_thread_shutdown();
    dropKeptPixels();
}
