// SPDX-License-Identifier: MIT
#include "VipsPictures.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace lumigal::imaging {

namespace {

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

Image ref(VipsImage* image)
{
    return Image(static_cast<VipsImage*>(g_object_ref(image)));
}

std::int64_t area(VipsImage* image)
{
    return std::int64_t(vips_image_get_width(image)) * vips_image_get_height(image);
}

// from shrunk to exactly width x height. A picture without transparency is resampled with a
// cubic kernel: from the next larger picture, about twice its size, it keeps nearly all of
// lanczos' sharpness at two thirds of its cost. One with transparency (whose colours must be
// weighted by it) or one the scales would miss by a pixel goes through the thumbnail
// operation, as on its own.
Image shrink(VipsImage* from, int width, int height)
{
    VipsImage* out = nullptr;
    Image picture;
    if (!vips_image_hasalpha(from)) {
        const double hscale = 1.0 / (double(vips_image_get_width(from)) / width);
        const double vscale = 1.0 / (double(vips_image_get_height(from)) / height);
        if (!step(picture, withVectorCode([&] {
                return vips_resize(from, &out, hscale, "vscale", vscale, "kernel", VIPS_KERNEL_CUBIC, nullptr);
            }),
                out))
            return nullptr;
        if (vips_image_get_width(out) == width && vips_image_get_height(out) == height)
            return picture;
    }
    if (!step(picture, withVectorCode([&] {
            return vips_thumbnail_image(
                from, &out, width, "height", height, "size", VIPS_SIZE_FORCE, "no_rotate", TRUE, nullptr);
        }),
            out))
        return nullptr;
    return picture;
}

} // namespace

bool step(Image& image, int status, VipsImage*& out)
{
    if (status != 0)
        return false;
    image.reset(out);
    return true;
}

void dropKeptPixels()
{
    std::vector<unsigned char>().swap(keptPixels);
}

// The pixels go to keptPixels where they fit.
Image copyToMemory(const Image& image)
{
    // VIPS_IMAGE_SIZEOF_IMAGE, with the image's edges and bands taken as the counts they are.
    const VipsImage* pixels = image.get();
    const auto bytes = static_cast<std::size_t>(vips_format_sizeof_unsafe(pixels->BandFmt))
        * static_cast<std::size_t>(pixels->Bands) * static_cast<std::size_t>(pixels->Xsize)
        * static_cast<std::size_t>(pixels->Ysize);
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

// Encodes each of wanted, of the sizes given, into made (parallel to them) from decoded, the
// picture of largest, largest first. Each other picture is shrunk from the smallest one made
// before it that holds it, not from the decode: a thumbnail comes from its double, the double
// from the smaller copy. Steps of about a half keep the detail of one big step at a fraction
// of the cost of shrinking every size from the largest. False when one cannot be made.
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
            picture = shrink(from, width, height);
            if (!picture)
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

} // namespace lumigal::imaging
