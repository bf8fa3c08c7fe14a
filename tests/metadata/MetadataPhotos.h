// SPDX-License-Identifier: MIT
#pragma once

// Photos whose metadata blocks a test writes byte by byte: what no tool would write (a packet
// of a million items, one property holding two arrays) is what the metadata module must bear.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lumigal::test {

/// A black JPEG of one pixel without any metadata.
inline const std::string BareJpeg(
    "\xFF\xD8\xFF\xDB\x00\x43\x00\x08\x06\x06\x07\x06\x05\x08\x07\x07\x07\x09\x09\x08\x0A\x0C\x14\x0D"
    "\x0C\x0B\x0B\x0C\x19\x12\x13\x0F\x14\x1D\x1A\x1F\x1E\x1D\x1A\x1C\x1C\x20\x24\x2E\x27\x20\x22\x2C"
    "\x23\x1C\x1C\x28\x37\x29\x2C\x30\x31\x34\x34\x34\x1F\x27\x39\x3D\x38\x32\x3C\x2E\x33\x34\x32\xFF"
    "\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00\xFF\xC4\x00\x1F\x00\x00\x01\x05\x01\x01\x01\x01"
    "\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00"
    "\xB5\x10\x00\x02\x01\x03\x03\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7D\x01\x02\x03\x00\x04\x11"
    "\x05\x12\x21\x31\x41\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xA1\x08\x23\x42\xB1\xC1\x15\x52"
    "\xD1\xF0\x24\x33\x62\x72\x82\x09\x0A\x16\x17\x18\x19\x1A\x25\x26\x27\x28\x29\x2A\x34\x35\x36\x37"
    "\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59\x5A\x63\x64\x65\x66\x67"
    "\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96"
    "\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3"
    "\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"
    "\xE9\xEA\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\xF9\xFE"
    "\xBF\xFF\xD9",
    315);

/// A JPEG segment: its marker, two bytes of size, then body.
inline std::string jpegSegment(const std::string& marker, const std::string& body)
{
    const std::size_t length = body.size() + 2;
    return marker + char(length >> 8) + char(length & 0xFF) + body;
}

/// BareJpeg with more segments right after its start.
inline std::string jpegWithSegments(const std::string& segments)
{
    return BareJpeg.substr(0, 2) + segments + BareJpeg.substr(2);
}

/// BareJpeg with one more segment right after its start.
inline std::string jpegWithSegment(const std::string& marker, const std::string& body)
{
    return jpegWithSegments(jpegSegment(marker, body));
}

/// A whole XMP packet holding descriptions (rdf:Description elements, or what else RDF allows),
/// with the namespace declarations declared on its rdf:RDF element.
inline std::string xmpPacket(std::string_view descriptions, std::string_view declared = {})
{
    return std::string("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"")
        .append(declared.empty() ? "" : " ")
        .append(declared)
        .append(">")
        .append(descriptions)
        .append("</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
}

/// A dc:title of the default language.
inline std::string dcTitle(std::string_view title)
{
    return std::string("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">")
        .append(title)
        .append("</rdf:li></rdf:Alt></dc:title>");
}

/// BareJpeg carrying packet as its XMP segment (which JPEG keeps below 64 KiB).
inline std::string jpegWithXmp(const std::string& packet)
{
    return jpegWithSegment("\xFF\xE1", std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

/// A PNG chunk: its size, type, data and checksum.
inline std::string pngChunk(std::string_view type, std::string_view data)
{
    std::string chunk;
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(size >> shift));
    chunk.append(type).append(data);
    const auto sum = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4)));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(sum >> shift));
    return chunk;
}

/// A grey PNG of one pixel carrying packet in an uncompressed iTXt chunk, as photo tools write it.
inline std::string pngWithXmp(std::string_view packet)
{
    const std::string header("\0\0\0\1\0\0\0\1\x08\0\0\0\0", 13);
    const std::string pixels("\x78\x9C\x63\x60\x00\x00\x00\x02\x00\x01", 10); // one row: filter 0, one byte
    return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header)
        + pngChunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22).append(packet)) + pngChunk("IDAT", pixels)
        + pngChunk("IEND", "");
}

} // namespace lumigal::test
