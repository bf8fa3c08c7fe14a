// SPDX-License-Identifier: MIT
// The metadata module: reads with Exiv2 the few keys the program asks for, those the pages show
// or sort by.

#include "MetadataModuleAbi.h"
#include "MetadataScan.h"
#include "XmpSalvage.h"
#include "XmpToolkit.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text may hold NUL bytes; the values handed back are ended by one, and a caption has no use
// for them.
std::string withoutNul(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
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

// The value of key in data, empty when it holds none.
template <typename Key, typename Data> std::string valueOf(const Data& data, const std::string& key)
{
    const auto datum = data.findKey(Key(key));
    return datum != data.end() ? valueText(datum->value()) : std::string();
}

void copyMessage(char* message, std::size_t size, const std::string& text)
{
    if (size > 0)
        std::snprintf(message, size, "%s", text.c_str());
}

// The values of the keys of request in the image at path, of the kind scan found: each ended by
// a NUL, in the order of the keys; empty when it holds none of them. Only these keys are read.
std::string readValues(
    const std::string& path, const lumigal::metadata::MetadataScan& scan, const LumigalMetadataRequest& request)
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
    const std::span<const char* const> keys(request.Keys, request.KeyCount);
    // The toolkit refuses a packet whole for one property it cannot take: the properties that
    // may hold a key asked for are read again on their own.
    if (image->xmpData().empty() && !image->xmpPacket().empty()) {
        std::vector<std::string_view> names;
        for (const std::string_view key : keys)
            if (key.starts_with("Xmp."))
                names.push_back(key.substr(key.rfind('.') + 1));
        lumigal::metadata::salvageXmp(image->xmpPacket(), image->xmpData(), names);
    }
    std::string values;
    bool found = false;
    for (const std::string key : keys) {
        const std::string value = key.starts_with("Exif.") ? valueOf<Exiv2::ExifKey>(image->exifData(), key)
            : key.starts_with("Xmp.")                      ? valueOf<Exiv2::XmpKey>(image->xmpData(), key)
            : key.starts_with("Iptc.")                     ? valueOf<Exiv2::IptcKey>(image->iptcData(), key)
                                                           : std::string();
        found = found || !value.empty();
        values.append(withoutNul(value)).push_back('\0');
    }
    return found ? values : std::string();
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
            found = readValues("/proc/self/fd/" + std::to_string(request->Descriptor), scan, *request);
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
