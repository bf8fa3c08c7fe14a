// SPDX-License-Identifier: MIT
#pragma once

#include "common/ImageEncoding.h"
#include "settings/GalleryOptions.h"

#include <array>
#include <string_view>

namespace lumigal {

/// One source format a gallery can show: the settings key that ticks it, the files it finds,
/// how their thumbnails are written and its check box in the window.
struct ImageFormat {
    /// The option that ticks the format, stored under Section and Key.
    bool GalleryOptions::*Enabled;
    std::string_view Section;
    /// The settings key, also the format's name in messages ("HEIC").
    std::string_view Key;
    /// The search pattern; its group of images is the files it finds.
    std::string_view Pattern;
    /// The caption of the format's check box in the window.
    std::string_view Caption;
    /// How its thumbnails are written: a thumbnail keeps its image's name when the name's
    /// ending says this encoding already, else ".jpg" or ".png" is appended to it.
    ImageEncoding Thumbnail;
    /// One of the formats of the established settings file and window: its key is one of the
    /// "[Pictures]" keys written before the directory history, its box lies in "Fileextensions",
    /// and every imaging library reads it. The key of a format added later lies in a section
    /// written after the history, its box in the row below every other control, and a run asks
    /// the imaging library whether it reads the format before making its thumbnails.
    bool Established;

    /// The ending of the format's file names, ".jpg": the pattern without its "*".
    constexpr std::string_view suffix() const { return Pattern.substr(1); }
};

/// Every source format, in the order a gallery shows their groups of images. Adding a format
/// is adding a row (and its member of GalleryOptions): the settings file, the search, the
/// thumbnails and the window read this table.
inline constexpr std::array ImageFormats {
    ImageFormat { &GalleryOptions::JPG, "Pictures", "JPG", "*.jpg", "*.JPG", ImageEncoding::Jpeg, true },
    ImageFormat { &GalleryOptions::JPEG, "Pictures", "JPEG", "*.jpeg", "*.JPEG", ImageEncoding::Jpeg, true },
    ImageFormat { &GalleryOptions::GIF, "Pictures", "GIF", "*.gif", "*.GIF", ImageEncoding::Png, true },
    ImageFormat { &GalleryOptions::PNG, "Pictures", "PNG", "*.png", "*.PNG", ImageEncoding::Png, true },
    // Browsers cannot all show HEIC or AVIF, so their thumbnails are JPEG, and so are WebP's
    // (a transparent part then shows white, as in every JPEG thumbnail).
    ImageFormat { &GalleryOptions::WEBP, "Formats", "WEBP", "*.webp", "*.WEBP", ImageEncoding::Jpeg, false },
    ImageFormat { &GalleryOptions::HEIC, "Formats", "HEIC", "*.heic", "*.HEIC", ImageEncoding::Jpeg, false },
    ImageFormat { &GalleryOptions::AVIF, "Formats", "AVIF", "*.avif", "*.AVIF", ImageEncoding::Jpeg, false },
};

/// The row of the format that enabled ticks; throws std::logic_error for a member that ticks
/// no format.
const ImageFormat& imageFormat(bool GalleryOptions::*enabled);

} // namespace lumigal
