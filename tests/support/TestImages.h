// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vips/vips.h>

namespace lumigal::test {

/// Writes a width x height image to path, its left half black and its right half white, in the
/// format of path's extension; orientation > 1 is stored as its EXIF orientation, alpha adds a
/// transparent channel.
inline void writeTestImage(const std::string& path, int width, int height, int orientation = 1, bool alpha = false)
{
    VIPS_INIT("lumigal-test");
    VipsImage* ramp = nullptr;
    VipsImage* image = nullptr;
    vips_xyz(&ramp, width, height, nullptr);
    VipsImage* x = nullptr;
    vips_extract_band(ramp, &x, 0, nullptr);
    vips_more_const1(x, &image, width / 2.0 - 0.5, nullptr); // 255 on the right half
    g_object_unref(ramp);
    g_object_unref(x);
    VipsImage* bands = nullptr;
    if (alpha) {
        VipsImage* rgb = nullptr;
        vips_bandjoin_const1(image, &rgb, 0.0, nullptr);
        VipsImage* rgb2 = nullptr;
        vips_bandjoin_const1(rgb, &rgb2, 0.0, nullptr);
        vips_bandjoin_const1(rgb2, &bands, 128.0, nullptr);
        g_object_unref(rgb);
        g_object_unref(rgb2);
    } else {
        bands = image;
        g_object_ref(bands);
    }
    g_object_unref(image);
    VipsImage* copy = nullptr;
    vips_copy(bands, &copy, nullptr);
    g_object_unref(bands);
    if (orientation > 1)
        vips_image_set_int(copy, "orientation", orientation);
    vips_image_write_to_file(copy, path.c_str(), nullptr);
    g_object_unref(copy);
}

/// The width and height of a picture file, or 0 and 0 when libvips cannot read it.
inline std::pair<int, int> pictureSize(const std::string& path)
{
    VIPS_INIT("lumigal-test");
    VipsImage* image = vips_image_new_from_file(path.c_str(), nullptr);
    if (!image)
        return {};
    const std::pair size { vips_image_get_width(image), vips_image_get_height(image) };
    g_object_unref(image);
    return size;
}

} // namespace lumigal::test
