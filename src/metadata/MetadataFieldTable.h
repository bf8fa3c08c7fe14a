// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumigal {

/// How a field's value reads.
enum class MetadataKind : std::uint8_t {
    Text, ///< UTF-8 text; of a language alternative, its default language's
    DateTimeWithOffset, ///< "YYYY:MM:DD HH:MM:SS", at the offset from UTC ("+02:00") of a key of its own
    Rational, ///< "numerator/denominator", or a whole number
    Integer, ///< a whole number
};

/// What a field is for: the caption's title and description, the date taken, the camera, lens
/// and exposure of the line of details.
enum class MetadataUse : std::uint8_t {
    Title,
    Description,
    Taken,
    CameraMaker,
    CameraModel,
    Lens,
    FocalLength,
    Aperture,
    ExposureTime,
    IsoSpeed,
};

/// One place of a photo's metadata a field is read from.
struct MetadataSource {
    const char* Key = nullptr; ///< the library's key: "Exif.Photo.FNumber", "Xmp.dc.title"
    const char* Name = nullptr; ///< as warnings name it: "XMP title"
    /// Of a date-time with offset: the key that holds its offset from UTC, and its name.
    const char* OffsetKey = nullptr;
    const char* OffsetName = nullptr;
};

/// The most sources of one field.
inline constexpr std::size_t MaxMetadataSources = 3;

/// A field of what a photo says about itself: what it is for, how its value reads, and where it
/// is read from, the first source that gives a usable value counting.
struct MetadataField {
    MetadataUse Use;
    MetadataKind Kind;
    std::array<MetadataSource, MaxMetadataSources> Sources; ///< in the order tried; the unused have no Key
};

/// Every field the program reads, one row each, in the order of MetadataUse. These are the only
/// keys the metadata module is asked for, so that no other key ever leaves it: no position, no
/// names of people, no serial numbers. A new field is a row here and its use.
inline constexpr std::array MetadataFieldTable {
    MetadataField { MetadataUse::Title, MetadataKind::Text,
        { { { "Xmp.dc.title", "XMP title" }, { "Iptc.Application2.ObjectName", "IPTC object name" } } } },
    MetadataField { MetadataUse::Description, MetadataKind::Text,
        { { { "Xmp.dc.description", "XMP description" }, { "Iptc.Application2.Caption", "IPTC caption" },
            { "Exif.Image.ImageDescription", "EXIF description" } } } },
    MetadataField { MetadataUse::Taken, MetadataKind::DateTimeWithOffset,
        { { { "Exif.Photo.DateTimeOriginal", "date taken", "Exif.Photo.OffsetTimeOriginal", "time zone offset" } } } },
    MetadataField { MetadataUse::CameraMaker, MetadataKind::Text, { { { "Exif.Image.Make", "camera maker" } } } },
    MetadataField { MetadataUse::CameraModel, MetadataKind::Text, { { { "Exif.Image.Model", "camera model" } } } },
    MetadataField { MetadataUse::Lens, MetadataKind::Text, { { { "Exif.Photo.LensModel", "lens" } } } },
    MetadataField {
        MetadataUse::FocalLength, MetadataKind::Rational, { { { "Exif.Photo.FocalLength", "focal length" } } } },
    MetadataField { MetadataUse::Aperture, MetadataKind::Rational, { { { "Exif.Photo.FNumber", "aperture" } } } },
    MetadataField {
        MetadataUse::ExposureTime, MetadataKind::Rational, { { { "Exif.Photo.ExposureTime", "exposure time" } } } },
    MetadataField {
        MetadataUse::IsoSpeed, MetadataKind::Integer, { { { "Exif.Photo.ISOSpeedRatings", "ISO speed" } } } },
};

/// A key of the table and how warnings name it.
struct MetadataKey {
    const char* Key = nullptr;
    const char* Name = nullptr;
};

namespace detail {

constexpr std::size_t countMetadataKeys(std::span<const MetadataField> table)
{
    std::size_t count = 0;
    for (const MetadataField& field : table)
        for (const MetadataSource& source : field.Sources)
            count += (source.Key ? 1u : 0u) + (source.OffsetKey ? 1u : 0u);
    return count;
}

} // namespace detail

/// How many keys the table names, its offsets' keys included.
inline constexpr std::size_t MetadataKeyCount = detail::countMetadataKeys(MetadataFieldTable);

/// Every key of the table, field after field, each source's key followed by its offset's: the
/// order in which the metadata module is asked for them and in which their values are kept.
inline constexpr std::array<MetadataKey, MetadataKeyCount> MetadataKeys = [] {
    std::array<MetadataKey, MetadataKeyCount> keys {};
    std::size_t at = 0;
    for (const MetadataField& field : MetadataFieldTable)
        for (const MetadataSource& source : field.Sources) {
            if (source.Key)
                keys[at++] = MetadataKey { source.Key, source.Name };
            if (source.OffsetKey)
                keys[at++] = MetadataKey { source.OffsetKey, source.OffsetName };
        }
    return keys;
}();

namespace detail {

// Per field, per source: the place among MetadataKeys of its key and of its offset's key.
struct KeyPlaces {
    std::array<std::size_t, MaxMetadataSources> Key {};
    std::array<std::size_t, MaxMetadataSources> Offset {};
};

inline constexpr std::array<KeyPlaces, MetadataFieldTable.size()> MetadataKeyPlaces = [] {
    std::array<KeyPlaces, MetadataFieldTable.size()> places {};
    std::size_t at = 0;
    for (std::size_t f = 0; f < MetadataFieldTable.size(); ++f)
        for (std::size_t s = 0; s < MaxMetadataSources; ++s) {
            const MetadataSource& source = MetadataFieldTable[f].Sources[s];
            places[f].Key[s] = source.Key ? at++ : MetadataKeyCount;
            places[f].Offset[s] = source.OffsetKey ? at++ : MetadataKeyCount;
        }
    return places;
}();

} // namespace detail

/// The place among MetadataKeys of the key of source of the field for use, or of its offset's
/// key; MetadataKeyCount for none.
constexpr std::size_t metadataKeyIndex(MetadataUse use, std::size_t source, bool offset = false)
{
    const detail::KeyPlaces& places = detail::MetadataKeyPlaces[static_cast<std::size_t>(use)];
    return offset ? places.Offset[source] : places.Key[source];
}

/// The place of key among MetadataKeys, when the table names it.
constexpr std::optional<std::size_t> metadataKeyIndex(std::string_view key)
{
    for (std::size_t k = 0; k < MetadataKeyCount; ++k)
        if (key == MetadataKeys[k].Key)
            return k;
    return std::nullopt;
}

/// The row of the field for use.
constexpr const MetadataField& metadataField(MetadataUse use)
{
    return MetadataFieldTable[static_cast<std::size_t>(use)];
}

/// What identifies table's rows: what each is for, its kind and its keys in their order (FNV-1a,
/// 64 bits). What is kept of the values of one table is of no use to another.
constexpr std::uint64_t metadataTableHash(std::span<const MetadataField> table)
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    const auto addText = [&add](const char* text) {
        for (; text && *text; ++text)
            add(static_cast<unsigned char>(*text));
        add(0);
    };
    for (const MetadataField& field : table) {
        add(static_cast<unsigned char>(field.Use));
        add(static_cast<unsigned char>(field.Kind));
        for (const MetadataSource& source : field.Sources) {
            addText(source.Key);
            addText(source.OffsetKey);
        }
        add(0xFF); // the end of a row: a source moved to the next row changes the hash
    }
    return hash;
}

/// The version of the table this program reads by.
inline constexpr std::uint64_t MetadataTableVersion = metadataTableHash(MetadataFieldTable);

namespace detail {

constexpr bool rowsInOrderOfUse()
{
    for (std::size_t row = 0; row < MetadataFieldTable.size(); ++row)
        if (static_cast<std::size_t>(MetadataFieldTable[row].Use) != row || !MetadataFieldTable[row].Sources[0].Key)
            return false;
    return true;
}

} // namespace detail

static_assert(detail::rowsInOrderOfUse(), "one row per use, in the order of MetadataUse, each with a source");

} // namespace lumigal
