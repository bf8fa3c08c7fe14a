// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace lumigal {

/// A colour as 0x00BBGGRR: red in the low byte, blue in the third, top byte zero.
using ColorValue = std::uint32_t;

inline constexpr ColorValue White = 0xFFFFFF;
inline constexpr ColorValue Black = 0x000000;

/// True for a plain colour, 0 to White; any other stored number is no colour.
constexpr bool isPlainColor(std::int32_t value)
{
    return value >= 0 && value <= static_cast<std::int32_t>(White);
}

/// One of the three HTML fonts of a gallery page.
struct FontSpec {
    std::string Name = "Arial";
    std::int32_t Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    ColorValue Color = Black; ///< never stored: every program start begins with black
    bool operator==(const FontSpec&) const = default;
};

/// An inclusive range that a number option always holds.
struct NumberRange {
    std::int32_t Min;
    std::int32_t Max;
    /// Moves a value outside the range to the nearer bound.
    constexpr std::int32_t clamp(std::int32_t value) const { return value < Min ? Min : (value > Max ? Max : value); }
};

inline constexpr NumberRange PixelRange { 10, 1000 };
inline constexpr NumberRange AmountRange { 1, 255 };
inline constexpr NumberRange ColumnRange { 1, 24 };
inline constexpr NumberRange ThumbnailSizeRange { 16, 2048 };
inline constexpr NumberRange ThumbnailQualityRange { 1, 100 };
inline constexpr NumberRange ThumbnailMaxPixelsRange { 1000000, 1000000000 };
inline constexpr NumberRange LargeSizeRange { 0, 16384 };

/// The "[Thumbnails]" options: real, smaller picture files for the page instead of the full
/// images scaled by the browser. Each field is named after its key.
struct ThumbnailOptions {
    bool Create = false;
    /// The longest edge in pixels when neither a width nor a height is set.
    std::int32_t Size = 200;
    /// JPEG quality of thumbnails of JPEG images.
    std::int32_t Quality = 85;
    /// Relative to the folder of the first page.
    std::string Folder = "thumbs";
    /// Images of more pixels get no thumbnail: decoding one may need its whole size in memory
    /// on every core at once, and a small file can claim a huge image. About 100 megapixels.
    std::int32_t MaxPixels = 100000000;
    /// The longest edge of the web-sized copy a site shows for each image; 0: none is made.
    std::int32_t LargeSize = 1600;
    bool operator==(const ThumbnailOptions&) const = default;
};

/// The values of WebOptions::Sort.
inline constexpr std::int32_t SortByName = 0; ///< the listing order, as the folders hold them
inline constexpr std::int32_t SortByDate = 1; ///< oldest first by date taken, else by file time
inline constexpr std::int32_t SortNewestFirst = 2; ///< the same, newest first
inline constexpr NumberRange SortRange { SortByName, SortNewestFirst };

/// The "[Web]" options of a site: one folder holding every page and picture, which can be moved
/// or uploaded on its own. Each field is named after its key.
struct WebOptions {
    /// Where the site goes; relative to the image directory. Empty: no site, the pages go where
    /// OuputFile says.
    std::string SiteFolder;
    std::int32_t Sort = SortByName; ///< the order of the images
    /// A modern page captions each image with its title and description (else its name), not
    /// with its name and size.
    bool Captions = false;
    bool ShowExif = false; ///< a modern page adds the date taken, camera and exposure
    /// A site gives each photo a page of its own: the picture fitted to the window, its caption,
    /// and links to the previous and next photo and back to its album.
    bool Viewer = false;
    /// A site makes an album of each folder: its own pages, with the folder's albums as cards
    /// before its photos and a trail of links back to the top.
    bool Albums = false;
    /// A site adds thumbnails of twice the size and smaller web-sized copies, for screens of
    /// two or three pixels to the point to pick the sharp ones and phones the light ones.
    bool HighDensity = false;
    /// The language of the modern pages' text, as a tag such as "en" or "de-CH".
    std::string Language = "en";
    /// Where the site will be published ("https://example.org/holiday/"); when set, its pages
    /// carry the tags that link previews of social networks and messengers read.
    std::string BaseUrl;
    /// A site publishes each image's original too, for its visitors to download.
    bool Originals = false;
    bool operator==(const WebOptions&) const = default;
};

/// The values of GalleryOptions::Style.
inline constexpr std::int32_t ClassicStyle = 0; ///< Windows-1252 tables and font tags, CR LF lines
inline constexpr std::int32_t ModernStyle = 1; ///< HTML5 in UTF-8, responsive and portable
inline constexpr NumberRange StyleRange { ClassicStyle, ModernStyle };

/// Every user option of a gallery. Each field carries the name of its settings key (the
/// misspelt "OuputFile" included, so the two stay easy to match); the default member values
/// are those of a first start without a settings file, and the only copy of them: loading
/// takes a missing key's value from a default-constructed GalleryOptions (OptionTable.h).
/// LastDir has no fixed default: whoever fills the options sets it to the start-up directory.
struct GalleryOptions {
    std::string OutputFile = "images.html";
    std::string LastDir;
    std::string BackgroundPattern;
    bool JPG = true;
    bool JPEG = true;
    bool GIF = true;
    bool PNG = true;
    // Source formats added later, kept in "[Formats]" (ImageFormats.h): off until ticked.
    bool WEBP = false;
    bool HEIC = false;
    bool AVIF = false;
    bool WebSafe = true;
    ColorValue Color = White;
    bool UseWidth = false;
    bool UseHeight = false;
    std::int32_t PixelWidth = 100;
    std::int32_t PixelHeight = 100;
    bool UseAmount = false;
    bool UsePreview = false;
    std::int32_t Amount = 12;
    bool Center = false;
    bool UsePreviousText = false;
    bool UseNextText = false;
    std::string TextPreviousImageFile = "Previous page";
    std::string TextNextImageFile = "Next page";
    std::int32_t Column = 1;
    bool IncludeSubDirs = false;
    bool HideImageName = false;
    bool HideImageSize = false;
    bool HideImageDir = false;
    std::string PageCaption = "Images:";
    bool UsePageCaption = true;
    bool UseFont = false;
    bool UseNavFont = false;
    bool UseTitleFont = false;
    FontSpec Font { .Size = 12 };
    FontSpec NavFont { .Size = 14 };
    FontSpec TitleFont { .Size = 14 };
    ThumbnailOptions Thumbnails;
    std::int32_t Style = ClassicStyle; ///< which page writer the run uses
    WebOptions Web = {};

    /// Moves every number with a range (PixelWidth, PixelHeight, Amount, Column, the thumbnails'
    /// Size, Quality and MaxPixels, Style, the web Sort) into it.
    void clampNumbers();

    bool operator==(const GalleryOptions&) const = default;
};

/// The size attribute ("size=\"1\"" to "size=\"7\"") of the HTML size class of a point size,
/// or an empty text for sizes below 0 and above 255.
std::string htmlFontSize(std::int32_t points);

/// The HTML size class (1 to 7) of a point size, 0 when it has none.
int htmlFontSizeClass(std::int32_t points);

} // namespace lumigal
