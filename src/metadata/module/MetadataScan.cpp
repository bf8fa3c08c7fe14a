// SPDX-License-Identifier: MIT
// Walks the blocks of a JPEG, PNG or WebP file the way the library does when it reads their
// metadata, so that what it would parse is measured first.
#include "MetadataScan.h"

#include "XmpText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace lumigal::metadata {

namespace {

// The library gives up inflating a block past this many bytes.
constexpr std::size_t MaxInflatedBytes = 128 * 1024;

// The bytes of an open file, read where asked; whole blocks of it are kept for the headers.
class FileView {
public:
    explicit FileView(int fd)
        : m_fd(fd)
    {
        struct stat info { };
        if (::fstat(fd, &info) == 0 && info.st_size > 0)
            m_size = static_cast<std::uint64_t>(info.st_size);
    }

    std::uint64_t size() const { return m_size; }

    // The count bytes at offset at, or an empty view when the file holds fewer. Valid until the
    // next call.
    std::string_view bytes(std::uint64_t at, std::size_t count)
    {
        if (at > m_size || count > m_size - at)
            return {};
        if (at < m_windowAt || at + count > m_windowAt + m_window.size()) {
            m_window.resize(std::max<std::size_t>(count, WindowBytes));
            const std::size_t got = readAt(at, m_window.data(), m_window.size());
            m_window.resize(got);
            m_windowAt = at;
            if (got < count)
                return {};
        }
        return std::string_view(m_window).substr(static_cast<std::size_t>(at - m_windowAt), count);
    }

private:
    static constexpr std::size_t WindowBytes = 64 * 1024;

    std::size_t readAt(std::uint64_t at, char* to, std::size_t count) const
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(m_fd, to + done, count - done, static_cast<off_t>(at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    int m_fd;
    std::uint64_t m_size = 0;
    std::string m_window;
    std::uint64_t m_windowAt = 0;
};

std::uint32_t bigEndian16(std::string_view b)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[0]) << 8 | static_cast<unsigned char>(b[1]));
}

std::uint32_t bigEndian32(std::string_view b)
{
    return bigEndian16(b) << 16 | bigEndian16(b.substr(2));
}

std::uint32_t littleEndian32(std::string_view b)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    return value;
}

std::string inKiB(std::size_t bytes)
{
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes / 1024) + " KiB";
}

// What the blocks met so far come to; the first bound passed ends the walk. A block's bytes are
// read only once its size is within bounds.
class Tally {
public:
    explicit Tally(MetadataScan& scan)
        : m_scan(scan)
    {
    }

    bool over() const { return !m_scan.Problem.empty(); }

    template <typename Read> void xmp(std::uint64_t size, const Read& read)
    {
        if (size > MaxXmpBytes)
            return fail("its XMP packet is larger than " + inKiB(MaxXmpBytes));
        if (add(size))
            xml(read(), "its XMP packet");
    }

    // An EXIF block may hold an XMP packet of its own, which the library parses too.
    template <typename Read> void exif(std::uint64_t size, const Read& read)
    {
        if (size > MaxExifBytes)
            return fail("its EXIF metadata is larger than " + inKiB(MaxExifBytes));
        if (add(size))
            xml(read(), "its EXIF metadata");
    }

    void iptc(std::uint64_t size)
    {
        m_iptcBytes += size;
        if (m_iptcBytes > MaxIptcBytes)
            return fail("its IPTC metadata is larger than " + inKiB(MaxIptcBytes));
        add(size);
    }

    // A block the library inflates, whatever it does with the text then. False when it is
    // beyond the bounds.
    bool compressed(std::uint64_t size)
    {
        if (size > MaxCompressedBytes)
            fail("a block of its metadata is larger than " + inKiB(MaxCompressedBytes) + " compressed");
        return add(size);
    }

private:
    // What the toolkit would make of the XML text (or of the XML inside binary data): its nodes,
    // and the namespaces it declares.
    void xml(std::string_view text, const std::string& what)
    {
        if (xmlItemCount(text) > MaxXmpItems)
            return fail(what + " holds more than " + std::to_string(MaxXmpItems) + " XML elements and attributes");
        addDeclaredNamespaces(text, m_scan.Namespaces);
        if (m_scan.Namespaces.size() > MaxXmpNamespaces)
            fail("its XMP declares more than " + std::to_string(MaxXmpNamespaces) + " namespaces");
    }

    bool add(std::uint64_t size)
    {
        m_totalBytes += size;
        if (m_totalBytes > MaxMetadataBytes)
            fail("its metadata comes to more than " + inKiB(MaxMetadataBytes));
        return !over();
    }

    void fail(std::string problem)
    {
        if (!over())
            m_scan.Problem = std::move(problem);
    }

    MetadataScan& m_scan;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_iptcBytes = 0;
};

void walkJpeg(FileView& file, Tally& tally)
{
    constexpr std::string_view ExifId("Exif\0\0", 6);
    constexpr std::string_view XmpId("http://ns.adobe.com/xap/1.0/\0", 29);
    constexpr std::string_view PhotoshopId("Photoshop 3.0\0", 14);
    bool exifSeen = false;
    bool xmpSeen = false;
    std::uint64_t at = 2;
    while (!tally.over()) {
        // As the library does: to the next 0xFF, past any more of them, and the marker after.
        for (std::string_view b; !(b = file.bytes(at, 1)).empty() && b[0] != '\xFF';)
            ++at;
        for (std::string_view b; !(b = file.bytes(at, 1)).empty() && b[0] == '\xFF';)
            ++at;
        const std::string_view markerByte = file.bytes(at++, 1);
        if (markerByte.empty())
            return;
        const auto marker = static_cast<unsigned char>(markerByte[0]);
        if (marker == 0xDA || marker == 0xD9) // the scan, or the end: no metadata past them
            return;
        const bool hasLength = (marker >= 0xC0 && marker <= 0xCF) || (marker >= 0xE0 && marker <= 0xEF)
            || marker == 0xDB || marker == 0xDD || marker == 0xFE;
        if (!hasLength)
            continue;
        const std::string_view sizeBytes = file.bytes(at, 2);
        if (sizeBytes.empty() || bigEndian16(sizeBytes) < 2)
            return;
        const std::uint32_t size = bigEndian16(sizeBytes);
        const std::string_view start = file.bytes(at + 2, std::min<std::size_t>(size - 2, XmpId.size()));
        if (marker == 0xE1 && !exifSeen && start.starts_with(ExifId)) {
            exifSeen = true;
            tally.exif(size - 2, [&] { return file.bytes(at + 2, size - 2); });
        } else if (marker == 0xE1 && !xmpSeen && start.starts_with(XmpId)) {
            xmpSeen = true;
            const std::size_t packetSize = size - 2 - XmpId.size();
            tally.xmp(packetSize, [&] { return file.bytes(at + 2 + XmpId.size(), packetSize); });
        } else if (marker == 0xED && start.starts_with(PhotoshopId)) {
            tally.iptc(size - 2 - PhotoshopId.size());
        }
        at += size;
    }
}

// The offset just past the NUL that ends the text at from, or past end when there is none.
std::uint64_t pastNul(FileView& file, std::uint64_t from, std::uint64_t end)
{
    for (; from < end; ++from)
        if (const std::string_view b = file.bytes(from, 1); b.empty() || b[0] == '\0')
            break;
    return from + 1;
}

// A text chunk (tEXt, zTXt, iTXt): its keyword, a NUL, then its text, compressed or not. The
// library takes a keyword that begins with one of its names for that name.
void pngText(FileView& file, std::string_view type, std::uint64_t at, std::uint32_t length, Tally& tally)
{
    const std::uint64_t end = at + length;
    std::uint64_t textAt = pastNul(file, at, end);
    if (textAt > end)
        return;
    const std::string key(file.bytes(at, static_cast<std::size_t>(std::min<std::uint64_t>(textAt - at - 1, 32))));
    bool compressed = type == "zTXt";
    if (compressed) {
        ++textAt; // the method
    } else if (type == "iTXt") {
        const std::string_view flag = file.bytes(textAt, 1);
        compressed = !flag.empty() && flag[0] == '\1';
        textAt += 2; // the flag and the method, then the language and the translated keyword
        textAt = pastNul(file, pastNul(file, textAt, end), end);
    }
    if (textAt > end)
        return;
    const auto textBytes = static_cast<std::size_t>(end - textAt);
    const bool xmp = key.starts_with("XML:com.adobe.xmp") || key.starts_with("Raw profile type xmp");
    const bool exif = key.starts_with("Raw profile type exif") || key.starts_with("Raw profile type APP1");
    const bool iptc = key.starts_with("Raw profile type iptc");
    if (compressed && !tally.compressed(textBytes))
        return;
    if (!xmp && !exif && !iptc)
        return; // a text the library only keeps, if it is one of its own
    // What the library parses: the text, inflated, and a raw profile's hex turned into bytes.
    std::string text;
    if (!compressed && textBytes > MaxMetadataBytes) {
        text.assign(MaxMetadataBytes + 1, ' '); // beyond every bound: never read
    } else {
        text = file.bytes(textAt, textBytes);
        if (compressed) {
            std::optional<std::string> plain = inflated(text, MaxInflatedBytes);
            if (!plain)
                return; // nor does the library read it
            text = std::move(*plain);
        }
        if (key.starts_with("Raw profile type "))
            text = rawProfileBytes(text);
    }
    if (xmp)
        tally.xmp(text.size(), [&text] { return std::string_view(text); });
    else if (exif)
        tally.exif(text.size(), [&text] { return std::string_view(text); });
    else
        tally.iptc(text.size());
}

void walkPng(FileView& file, Tally& tally)
{
    std::uint64_t at = 8;
    while (!tally.over()) {
        const std::string_view header = file.bytes(at, 8);
        if (header.empty())
            return;
        const std::uint32_t length = bigEndian32(header);
        const std::string type(header.substr(4, 4));
        at += 8;
        if (length > 0x7FFFFFFFu || length > file.size() - at || type == "IEND")
            return;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt")
            pngText(file, type, at, length, tally);
        else if (type == "eXIf")
            tally.exif(length, [&] { return file.bytes(at, length); });
        at += std::uint64_t { length } + 4;
    }
}

void walkWebP(FileView& file, Tally& tally)
{
    const std::uint64_t end
        = std::min<std::uint64_t>(std::uint64_t { littleEndian32(file.bytes(4, 4)) } + 8, file.size());
    for (std::uint64_t at = 12; !tally.over() && at + 8 <= end;) {
        const std::string_view header = file.bytes(at, 8);
        if (header.empty())
            return;
        const std::string tag(header.substr(0, 4));
        const std::uint32_t size = littleEndian32(header.substr(4));
        at += 8;
        if (size > end - at)
            return;
        if (tag == "XMP ")
            tally.xmp(size, [&] { return file.bytes(at, size); });
        else if (tag == "EXIF")
            tally.exif(size, [&] { return file.bytes(at, size); });
        at += size;
        at += at % 2; // chunks begin at even offsets
    }
}

} // namespace

MetadataScan scanMetadata(int fd)
{
    MetadataScan scan;
    FileView file(fd);
    Tally tally(scan);
    const std::string_view magic = file.bytes(0, 12);
    if (magic.starts_with("\xFF\xD8")) {
        scan.Kind = ImageKind::Jpeg;
        walkJpeg(file, tally);
    } else if (magic.starts_with("\x89PNG\r\n\x1A\n")) {
        scan.Kind = ImageKind::Png;
        walkPng(file, tally);
    } else if (magic.starts_with("RIFF") && magic.substr(8, 4) == "WEBP") {
        scan.Kind = ImageKind::WebP;
        walkWebP(file, tally);
    }
    return scan;
}

} // namespace lumigal::metadata
