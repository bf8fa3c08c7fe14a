// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailMaker.h"

#include "common/AtomicFileWriter.h"
#include "common/PathRules.h"

#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>

namespace lumigal {

namespace {

// Thumbnails of a run are made on all cores by the run's own threads, one image each, so
// libvips itself works single-threaded; its operation cache is off because a run never asks
// for the same image twice and a source may change between two runs of one process.
std::atomic<bool> vipsStarted = false;

void startVips()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("lumigal") != 0)
            throw Error("Cannot start the image library: " + std::string(vips_error_buffer()));
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        vips_cache_set_max_files(0);
        vipsStarted = true;
    });
}

struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using Image = std::unique_ptr<VipsImage, ObjectUnref>;

struct BufferFree {
    void operator()(void* buffer) const { g_free(buffer); }
};

[[noreturn]] void unreadable(const std::string& source)
{
    // The error buffer is shared by all threads, so its text may belong to another image.
    vips_error_clear();
    throw ThumbnailError("Cannot read the image \"" + source + "\"");
}

// Replaces image by the result of an operation that returned status and out. out is taken by
// reference: it is read only after the operation, an argument of the same call, has run.
void step(Image& image, int status, VipsImage*& out, const std::string& source)
{
    if (status != 0)
        unreadable(source);
    image.reset(out);
}

bool endsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
            [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

} // namespace

std::string ThumbnailSpec::key() const
{
    const auto edge = [](std::int32_t pixels) { return pixels > 0 ? std::to_string(pixels) : std::string("-"); };
    return edge(MaxWidth) + "x" + edge(MaxHeight) + "q" + std::to_string(Quality);
}

std::string thumbnailRelativePath(std::string_view imageRelativePath)
{
    std::string path(imageRelativePath);
    if (endsWithNoCase(path, ".gif"))
        path += ".png";
    return path;
}

bool isJpegThumbnail(std::string_view path)
{
    return endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
}

ThumbnailSize makeThumbnail(const std::string& source, const std::string& target, const ThumbnailSpec& spec)
{
    startVips();
    const int width = spec.MaxWidth > 0 ? spec.MaxWidth : VIPS_MAX_COORD;
    const int height = spec.MaxHeight > 0 ? spec.MaxHeight : VIPS_MAX_COORD;

    // Shrink-on-load, EXIF rotation and import of an embedded colour profile happen here;
    // a truncated file is an error rather than a picture with a grey lower part.
    VipsImage* out = nullptr;
    Image image;
    step(image,
        vips_thumbnail(source.c_str(), &out, width, "height", height, "size", VIPS_SIZE_DOWN, "fail_on",
            VIPS_FAIL_ON_TRUNCATED, nullptr),
        out, source);

    const VipsInterpretation kind = vips_image_guess_interpretation(image.get());
    if (kind != VIPS_INTERPRETATION_sRGB && kind != VIPS_INTERPRETATION_B_W)
        step(image, vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr), out, source);

    const bool jpeg = isJpegThumbnail(target);
    if (jpeg && vips_image_hasalpha(image.get())) {
        // JPEG has no transparency: a transparent part shows the usual white page.
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        const int status = vips_flatten(image.get(), &out, "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        step(image, status, out, source);
    }

    void* bytes = nullptr;
    std::size_t length = 0;
    const int status = jpeg ? vips_jpegsave_buffer(image.get(), &bytes, &length, "Q", spec.Quality, "strip", TRUE,
                           "optimize_coding", TRUE, nullptr)
                            : vips_pngsave_buffer(image.get(), &bytes, &length, "strip", TRUE, nullptr);
    const std::unique_ptr<void, BufferFree> buffer(bytes);
    if (status != 0)
        unreadable(source); // pixels are decoded only now, so a damaged file shows up here

    AtomicFileWriter::writeFile(target, std::string_view(static_cast<const char*>(bytes), length),
        AtomicFileRules { .CreateFolders = true, .Exchange = true });
    return ThumbnailSize { vips_image_get_width(image.get()), vips_image_get_height(image.get()) };
}

} // namespace lumigal

namespace lumigal {

void endThumbnailThread()
{
    // A batch whose thumbnails were all up to date never started the library, which has then
    // nothing to free and must not be called.
    if (vipsStarted)
        vips_thread_shutdown();
}

} // namespace lumigal
