// SPDX-License-Identifier: MIT
// The metadata module: reads the few fields the pages show or sort by with Exiv2.

#include "MetadataModuleAbi.h"
#include "MetadataScan.h"
#include "XmpSalvage.h"
#include "XmpToolkit.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define LUMIGAL_METADATA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Everything else, the position and the owner's name above all, never leaves the module.
constexpr std::array ExifKeys { "Exif.Photo.DateTimeOriginal", "Exif.Photo.OffsetTimeOriginal",
    "Exif.Image.ImageDescription", "Exif.Image.Make", "Exif.Image.Model", "Exif.Photo.LensModel",
    "Exif.Photo.ExposureTime", "Exif.Photo.FNumber", "Exif.Photo.ISOSpeedRatings", "Exif.Photo.FocalLength" };
constexpr std::array XmpKeys { "Xmp.dc.title", "Xmp.dc.description" };
constexpr std::array IptcKeys { "Iptc.Application2.ObjectName", "Iptc.Application2.Caption" };

// A text may hold NUL bytes; the pair format cannot, and a caption has no use for them.
std::string withoutNul(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

void addField(std::string& fields, const char* key, const std::string& value)
{
    if (value.empty())
        return;
    fields.append(key).push_back('\0');
    fields.append(withoutNul(value)).push_back('\0');
}

std::string valueText(const Exiv2::Value& value)
{
    if (value.count() == 0)
        return {};
    switch (value.typeId()) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
        const Exiv2::Rational r = value.toRational(0);
        return std::to_string(r.first) + "/" + std::to_string(r.second);
    }
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
        return std::to_string(static_cast<long long>(value.toFloat(0)));
    case Exiv2::langAlt: {
        const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&value);
        if (!alternatives || alternatives->value_.empty())
            return {};
        const auto preferred = alternatives->value_.find("x-default");
        return preferred != alternatives->value_.end() ? preferred->second : alternatives->value_.begin()->second;
    }
    default:
        return value.toString();
    }
}

template <typename Data, typename Key, std::size_t N>
void addFields(std::string& fields, const Data& data, const std::array<const char*, N>& keys)
{
    for (const char* key : keys) {
        const auto datum = data.findKey(Key(key));
        if (datum != data.end())
            addField(fields, key, valueText(datum->value()));
    }
}

void copyMessage(char* message, std::size_t size, const std::string& text)
{
    if (size > 0)
        std::snprintf(message, size, "%s", text.c_str());
}

// The fields of the image at path, of the kind scan found.
std::string readFields(const std::string& path, const lumigal::metadata::MetadataScan& scan)
{
    using lumigal::metadata::ImageKind;
    auto image = Exiv2::ImageFactory::open(path, false);
    const int expected = scan.Kind == ImageKind::Jpeg ? Exiv2::ImageType::jpeg
        : scan.Kind == ImageKind::Png                 ? Exiv2::ImageType::png
                                                      : Exiv2::ImageType::webp;
    // Only what the scan measured is parsed: a file the library takes for another kind is none
    // of those the module reads.
    if (!image.get() || image->imageType() != expected)
        return {};
    image->readMetadata();
    std::string found;
    addFields<Exiv2::ExifData, Exiv2::ExifKey>(found, image->exifData(), ExifKeys);
    // The toolkit refuses a packet whole for one property it cannot take.
    if (image->xmpData().empty() && !image->xmpPacket().empty())
        lumigal::metadata::salvageXmp(image->xmpPacket(), image->xmpData());
    addFields<Exiv2::XmpData, Exiv2::XmpKey>(found, image->xmpData(), XmpKeys);
    addFields<Exiv2::IptcData, Exiv2::IptcKey>(found, image->iptcData(), IptcKeys);
    return found;
}

} // namespace

LUMIGAL_METADATA_EXPORT int32_t lumigalMetadataAbiVersion(void)
{
    return LUMIGAL_METADATA_ABI_VERSION;
}

LUMIGAL_METADATA_EXPORT int32_t lumigalMetadataRead(
    const LumigalMetadataRequest* request, LumigalMetadataFields* fields, char* message, size_t messageSize)
{
    *fields = LumigalMetadataFields {};
    try {
        // What the library would parse is measured first: a block beyond the bounds is never
        // handed to it.
        const lumigal::metadata::MetadataScan scan = lumigal::metadata::scanMetadata(request->Descriptor);
        // A kind of file the module does not read (GIF and BMP hold none of these fields, other
        // kinds are not the program's, or no image) simply has nothing to read; whether it is
        // an image at all is for the thumbnails to say.
        if (scan.Kind == lumigal::metadata::ImageKind::Other)
            return LumigalMetadataOk;
        if (!scan.Problem.empty()) {
            copyMessage(message, messageSize, scan.Problem);
            return LumigalMetadataUnreadable;
        }
        std::string found;
        {
            const lumigal::metadata::XmpUse toolkit(scan.Namespaces);
            // The descriptor's own file, as the caller opened and checked it.
            found = readFields("/proc/self/fd/" + std::to_string(request->Descriptor), scan);
        }
        if (found.empty())
            return LumigalMetadataOk;
        fields->Bytes = static_cast<char*>(std::malloc(found.size()));
        if (!fields->Bytes) {
            copyMessage(message, messageSize, "out of memory");
            return LumigalMetadataFailed;
        }
        std::memcpy(fields->Bytes, found.data(), found.size());
        fields->Length = found.size();
        return LumigalMetadataOk;
    } catch (const std::bad_alloc&) {
        copyMessage(message, messageSize, "out of memory");
        return LumigalMetadataFailed;
    } catch (const std::exception& error) {
        copyMessage(message, messageSize, error.what());
        return LumigalMetadataUnreadable;
    } catch (...) {
        copyMessage(message, messageSize, "its metadata cannot be read");
        return LumigalMetadataUnreadable;
    }
}

LUMIGAL_METADATA_EXPORT void lumigalMetadataFree(void* bytes)
{
    std::free(bytes);
}
