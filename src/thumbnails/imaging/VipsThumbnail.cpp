// SPDX-License-Identifier: MIT
// The imaging module: decodes an image with libvips and encodes its thumbnail in memory. The
// thumbnail module writes the file, so temporary files stay under the program's own care.
#include "ImagingModuleAbi.h"

#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#define LUMIGAL_IMAGING_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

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
        vipsStarted = true;
        // libvips keeps idle threads of its own; they are ended and joined at exit rather than
        // cut off. The sanitizers' leak check also cannot walk the thread-local storage of live
        // threads of a library loaded at run time, and would crash trying.
        std::atexit([] { vips_shutdown(); });
    });
    return vipsStarted;
}

struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using Image = std::unique_ptr<VipsImage, ObjectUnref>;
using Source = std::unique_ptr<VipsSource, ObjectUnref>;

// Replaces image by the result of an operation that returned status and out. out is taken by
// reference: it is read only after the operation, an argument of the same call, has run.
bool step(Image& image, int status, VipsImage*& out)
{
    if (status != 0)
        return false;
    image.reset(out);
    return true;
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
};

std::optional<HeaderSize> headerSize(VipsSource* source)
{
    const Image header(vips_image_new_from_source(source, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!header)
        return std::nullopt;
    return HeaderSize { vips_image_get_width(header.get()), vips_image_get_height(header.get()) };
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

// The size of output's picture of the image in source, as its own decode gives it, found from
// the headers alone: no pixel is decoded until one is asked for. Shrinking one decode to this
// size, rather than fitting it into the box, keeps every picture to the pixel of the one made
// on its own: a loader's shrink-on-load rounds the edges its own way.
std::optional<std::pair<int, int>> pictureSize(VipsSource* source, const LumigalThumbnailOutput& output)
{
    VipsImage* out = nullptr;
    if (vips_thumbnail_source(source, &out, edge(output.MaxWidth), "height", edge(output.MaxHeight), "size",
            VIPS_SIZE_DOWN, "fail_on", VIPS_FAIL_ON_TRUNCATED, "option_string", "fail_on=truncated", nullptr)
        != 0)
        return std::nullopt;
    const Image picture(out);
    return std::pair { vips_image_get_width(picture.get()), vips_image_get_height(picture.get()) };
}

// Decodes the image of source fitted to output's box, upright and in sRGB; nothing when it
// cannot be decoded. Shrink-on-load and EXIF rotation happen here; a truncated file is an
// error rather than a picture with a grey lower part. Reading from a source, libvips hands
// fail_on to some loaders (JPEG's among them) only through the option string.
Image decode(VipsSource* source, const LumigalThumbnailOutput& output)
{
    VipsImage* out = nullptr;
    Image image;
    if (!step(image,
            vips_thumbnail_source(source, &out, edge(output.MaxWidth), "height", edge(output.MaxHeight), "size",
                VIPS_SIZE_DOWN, "fail_on", VIPS_FAIL_ON_TRUNCATED, "option_string", "fail_on=truncated", nullptr),
            out))
        return nullptr;
    toSrgbByProfile(image);
    const VipsInterpretation kind = vips_image_guess_interpretation(image.get());
    if (kind != VIPS_INTERPRETATION_sRGB && kind != VIPS_INTERPRETATION_B_W
        && !step(image, vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr), out))
        return nullptr;
    return image;
}

// Encodes image as output says into result, without any metadata; false when it cannot be.
bool encode(Image& image, const LumigalThumbnailOutput& output, LumigalThumbnailImage& result)
{
    VipsImage* out = nullptr;
    if (output.Jpeg && vips_image_hasalpha(image.get())) {
        // JPEG has no transparency: a transparent part shows the usual white page.
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        const int status = vips_flatten(image.get(), &out, "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        if (!step(image, status, out))
            return false;
    }
    void* bytes = nullptr;
    size_t length = 0;
    const int status = output.Jpeg ? vips_jpegsave_buffer(image.get(), &bytes, &length, "Q", output.Quality, "strip",
                           TRUE, "optimize_coding", TRUE, nullptr)
                                   : vips_pngsave_buffer(image.get(), &bytes, &length, "strip", TRUE, nullptr);
    if (status != 0) {
        g_free(bytes);
        return false; // pixels of a single picture are decoded only now: a damaged file shows up here
    }
    result = LumigalThumbnailImage { bytes, length, vips_image_get_width(image.get()),
        vips_image_get_height(image.get()) };
    return true;
}

// The pixels of this thread's last decode, kept for its next: a photo's decode, a few
// megabytes, would otherwise be handed back to the system when it is freed and faulted in page
// by page for the next photo. A decode larger than MaxKeptPixels bytes gets memory of its own.
constexpr std::size_t MaxKeptPixels = std::size_t { 64 } << 20;
thread_local std::vector<unsigned char> keptPixels;

// The pixels of image in memory, in keptPixels where they fit; valid until the next call on
// this thread. Nothing when they cannot be decoded.
Image copyToMemory(const Image& image)
{
    const auto bytes = static_cast<std::size_t>(VIPS_IMAGE_SIZEOF_IMAGE(image.get()));
    if (bytes > MaxKeptPixels)
        return Image(vips_image_copy_memory(image.get()));
    if (keptPixels.size() < bytes)
        keptPixels.resize(bytes);
    Image target(vips_image_new_from_memory(keptPixels.data(), bytes, vips_image_get_width(image.get()),
        vips_image_get_height(image.get()), vips_image_get_bands(image.get()), vips_image_get_format(image.get())));
    if (!target || vips_image_write(image.get(), target.get()) != 0)
        return nullptr;
    return target;
}

Image ref(VipsImage* image)
{
    return Image(static_cast<VipsImage*>(g_object_ref(image)));
}

std::int64_t area(VipsImage* image)
{
    return std::int64_t(vips_image_get_width(image)) * vips_image_get_height(image);
}

// Encodes each of wanted, of the sizes given, into made (parallel to them) from decoded, the
// picture of largest, largest first. Each other picture is shrunk from the smallest one made
// before it that holds it, not from the decode: a thumbnail comes from its double, the double
// from the smaller copy. Lanczos steps of about a half keep the detail of one big step at a
// fraction of the cost of shrinking every size from the largest. False when one cannot be made.
bool makePictures(const Image& decoded, std::size_t largest, const std::vector<std::pair<int, int>>& sizes,
    std::span<const LumigalThumbnailOutput> wanted, std::vector<LumigalThumbnailImage>& made)
{
    std::vector<std::size_t> order(wanted.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // Largest first; of equal ones the first, which is largest itself.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::int64_t(sizes[a].first) * sizes[a].second > std::int64_t(sizes[b].first) * sizes[b].second;
    });
    std::vector<Image> shrunk; // the pictures in memory a smaller one may come from
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t k = order[n];
        const auto [width, height] = sizes[k];
        VipsImage* from = decoded.get();
        for (const Image& picture : shrunk)
            if (vips_image_get_width(picture.get()) >= width && vips_image_get_height(picture.get()) >= height
                && area(picture.get()) < area(from))
                from = picture.get();
        // The largest picture, and any other as large (never enlarged), is the one it comes from.
        Image picture;
        if (k == largest || width >= vips_image_get_width(from) || height >= vips_image_get_height(from)) {
            picture = ref(from);
        } else {
            VipsImage* out = nullptr;
            if (!step(picture,
                    vips_thumbnail_image(
                        from, &out, width, "height", height, "size", VIPS_SIZE_FORCE, "no_rotate", TRUE, nullptr),
                    out))
                return false;
            if (n + 1 < order.size()) {
                Image inMemory(vips_image_copy_memory(picture.get()));
                if (!inMemory)
                    return false;
                picture = std::move(inMemory);
                shrunk.push_back(ref(picture.get()));
            }
        }
        if (!encode(picture, wanted[k], made[k]))
            return false;
    }
    return true;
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
        const Source source(vips_source_new_from_descriptor(request->Descriptor));
        if (!source)
            return unreadable();
        // Decoders keep a whole progressive JPEG, interlaced PNG or GIF frame in memory, so a
        // small file that claims a huge image could take gigabytes: its size is checked first.
        const auto size = headerSize(source.get());
        if (!size)
            return unreadable();
        if (request->MaxPixels > 0 && int64_t(size->Width) * size->Height > request->MaxPixels) {
            copyMessage("it has " + std::to_string(size->Width) + "x" + std::to_string(size->Height)
                    + " pixels, which exceeds the limit of " + std::to_string(request->MaxPixels)
                    + " pixels ([Thumbnails] MaxPixels)",
                message, messageSize);
            return LumigalImagingUnreadable;
        }

        const std::span<const LumigalThumbnailOutput> wanted(outputs, static_cast<std::size_t>(count));
        // The largest picture is decoded; every other keeps the image's aspect, so it fits inside.
        std::vector<std::pair<int, int>> sizes;
        std::size_t largest = 0;
        if (count > 1) {
            for (const LumigalThumbnailOutput& output : wanted) {
                const auto picture = pictureSize(source.get(), output);
                if (!picture)
                    return unreadable();
                sizes.push_back(*picture);
                if (int64_t(picture->first) * picture->second > int64_t(sizes[largest].first) * sizes[largest].second)
                    largest = sizes.size() - 1;
            }
        }
        Image decoded = decode(source.get(), wanted[largest]);
        if (!decoded)
            return unreadable();
        // The other pictures are shrunk from the pixels in memory; without this each would
        // decode the file again, and a stream cannot be read twice.
        if (count > 1) {
            Image inMemory = copyToMemory(decoded);
            if (!inMemory)
                return unreadable(); // pixels are decoded only now, so a damaged file shows up here
            decoded = std::move(inMemory);
        }
        if (count == 1)
            sizes.emplace_back(vips_image_get_width(decoded.get()), vips_image_get_height(decoded.get()));
        made.resize(wanted.size());
        if (!makePictures(decoded, largest, sizes, wanted, made)) {
            drop();
            return unreadable();
        }
        std::copy(made.begin(), made.end(), images);
        return LumigalImagingOk;
    } catch (const std::exception& error) {
        drop();
        copyMessage(std::string("The image library failed: ") + error.what(), message, messageSize);
        return LumigalImagingFailed;
    }
}

LUMIGAL_IMAGING_EXPORT int32_t lumigalImagingMakeThumbnail(
    const LumigalThumbnailRequest* request, LumigalThumbnailImage* result, char* message, size_t messageSize)
{
    const LumigalThumbnailOutput output { request->MaxWidth, request->MaxHeight, request->Quality, request->Jpeg };
    return lumigalImagingMakeThumbnails(request, &output, 1, result, message, messageSize);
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
    std::vector<unsigned char>().swap(keptPixels);
}
