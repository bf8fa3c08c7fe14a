// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/MetadataCacheFile.h"

#include <cstring>

namespace lumigal {

namespace {

// The first line names the kind and the layout of its entries: a file of an earlier kind is
// simply not used. Which keys the entries hold values of is told by the table's version below it.
constexpr std::string_view Magic = "lumigal metadata 4\n";
// Written as the machine holds it: a file from a machine of the other byte order is not used.
constexpr std::uint32_t ByteOrderMark = 0x01020304;

// After the magic: checksum (8), byte order mark (4), the table's version (8), then the sizes of
// the parts that follow, in this order: the image directory's path, the folders, the entries,
// the warnings, the texts (4 each).
constexpr std::size_t ChecksumAt = Magic.size();
constexpr std::size_t TableVersionAt = ChecksumAt + 12;
constexpr std::size_t SizesAt = TableVersionAt + 8;
constexpr std::size_t HeaderSize = SizesAt + 5 * 4;
constexpr std::size_t TextRefSize = 8; // offset and size in the area of texts
// An entry: size, time, inode (8 each), folder, flags (none yet, 0), then the texts of its name
// and of the value of each key of the table, then its first warning and their count.
constexpr std::size_t FolderAt = 24;
constexpr std::size_t FlagsAt = 28;
constexpr std::size_t NameAt = 32;
constexpr std::size_t ValuesAt = 40;
constexpr std::size_t WarningsAt = ValuesAt + MetadataKeyCount * TextRefSize;
constexpr std::size_t EntrySize = WarningsAt + 8;

template <typename Number> Number get(const char* at)
{
    Number value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename Number> void put(std::string& out, Number value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Tells damage from what was written, a word at a time: every change of one word changes it.
std::uint64_t checksum(const char* data, std::size_t size)
{
    std::uint64_t hash = 0x6c756d6967616c32ULL ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        hash = (hash ^ get<std::uint64_t>(data + i)) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001B3ULL;
    return hash;
}

bool textInside(const char* ref, std::uint64_t textBytes)
{
    return std::uint64_t { get<std::uint32_t>(ref) } + get<std::uint32_t>(ref + 4) <= textBytes;
}

} // namespace

std::optional<MetadataCacheFile> MetadataCacheFile::parse(
    FileBytes bytes, std::string_view imageDir, std::uint64_t tableVersion)
{
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < HeaderSize || std::string_view(data, Magic.size()) != Magic)
        return std::nullopt;
    const char* sizes = data + SizesAt;
    const std::uint64_t dirBytes = get<std::uint32_t>(sizes);
    const std::uint64_t folders = get<std::uint32_t>(sizes + 4);
    const std::uint64_t entries = get<std::uint32_t>(sizes + 8);
    const std::uint64_t warnings = get<std::uint32_t>(sizes + 12);
    const std::uint64_t textBytes = get<std::uint32_t>(sizes + 16);
    if (get<std::uint32_t>(data + ChecksumAt + 8) != ByteOrderMark
        || get<std::uint64_t>(data + TableVersionAt) != tableVersion
        || HeaderSize + dirBytes + (folders + warnings) * TextRefSize + entries * EntrySize + textBytes != size
        || get<std::uint64_t>(data + ChecksumAt) != checksum(data + ChecksumAt + 8, size - ChecksumAt - 8)
        || std::string_view(data + HeaderSize, dirBytes) != imageDir)
        return std::nullopt;

    MetadataCacheFile file;
    file.m_folders = data + HeaderSize + dirBytes;
    file.m_entries = file.m_folders + folders * TextRefSize;
    file.m_warnings = file.m_entries + entries * EntrySize;
    file.m_texts = file.m_warnings + warnings * TextRefSize;
    file.m_folderCount = static_cast<std::uint32_t>(folders);
    file.m_entryCount = static_cast<std::uint32_t>(entries);
    // Every reference is checked once here, so that reading an entry later needs no check.
    for (std::uint64_t i = 0; i < folders; ++i)
        if (!textInside(file.m_folders + i * TextRefSize, textBytes))
            return std::nullopt;
    for (std::uint64_t i = 0; i < warnings; ++i)
        if (!textInside(file.m_warnings + i * TextRefSize, textBytes))
            return std::nullopt;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const char* entry = file.m_entries + i * EntrySize;
        if (get<std::uint32_t>(entry + FolderAt) >= folders || get<std::uint32_t>(entry + FlagsAt) != 0
            || !textInside(entry + NameAt, textBytes)
            || std::uint64_t { get<std::uint32_t>(entry + WarningsAt) } + get<std::uint32_t>(entry + WarningsAt + 4)
                > warnings)
            return std::nullopt;
        for (std::size_t k = 0; k < MetadataKeyCount; ++k)
            if (!textInside(entry + ValuesAt + k * TextRefSize, textBytes))
                return std::nullopt;
    }
    file.m_bytes = std::move(bytes);
    return file;
}

std::string_view MetadataCacheFile::textAt(std::size_t refOffset) const
{
    const char* ref = m_folders + refOffset;
    return std::string_view(m_texts + get<std::uint32_t>(ref), get<std::uint32_t>(ref + 4));
}

std::string_view MetadataCacheFile::folderPath(std::uint32_t folder) const
{
    return textAt(std::size_t { folder } * TextRefSize);
}

std::uint32_t MetadataCacheFile::folderOf(std::uint32_t entry) const
{
    return get<std::uint32_t>(m_entries + std::size_t { entry } * EntrySize + FolderAt);
}

std::string_view MetadataCacheFile::name(std::uint32_t entry) const
{
    return textAt(static_cast<std::size_t>(m_entries - m_folders) + std::size_t { entry } * EntrySize + NameAt);
}

FileStamp MetadataCacheFile::stamp(std::uint32_t entry) const
{
    const char* at = m_entries + std::size_t { entry } * EntrySize;
    return FileStamp { get<std::int64_t>(at), get<std::int64_t>(at + 8), get<std::uint64_t>(at + 16) };
}

MetadataValueViews MetadataCacheFile::values(std::uint32_t entry) const
{
    const std::size_t at = static_cast<std::size_t>(m_entries - m_folders) + std::size_t { entry } * EntrySize;
    MetadataValueViews values;
    for (std::size_t k = 0; k < MetadataKeyCount; ++k)
        values[k] = textAt(at + ValuesAt + k * TextRefSize);
    return values;
}

std::uint32_t MetadataCacheFile::warningCount(std::uint32_t entry) const
{
    return get<std::uint32_t>(m_entries + std::size_t { entry } * EntrySize + WarningsAt + 4);
}

std::vector<std::string> MetadataCacheFile::warnings(std::uint32_t entry) const
{
    const char* at = m_entries + std::size_t { entry } * EntrySize + WarningsAt;
    const std::uint32_t first = get<std::uint32_t>(at);
    std::vector<std::string> texts;
    texts.reserve(get<std::uint32_t>(at + 4));
    const auto base = static_cast<std::size_t>(m_warnings - m_folders);
    for (std::uint32_t w = 0; w < get<std::uint32_t>(at + 4); ++w)
        texts.emplace_back(textAt(base + (std::size_t { first } + w) * TextRefSize));
    return texts;
}

MetadataCacheFile::Writer::Writer(std::string_view imageDir, std::uint64_t tableVersion)
    : m_imageDir(imageDir)
    , m_tableVersion(tableVersion)
{
}

MetadataCacheFile::Writer::Text MetadataCacheFile::Writer::text(std::string_view text)
{
    // The words photos share (a camera, a caption given to a series) are kept once.
    const auto [at, added] = m_textAt.try_emplace(std::string(text));
    if (added) {
        at->second = Text { static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()) };
        m_texts += text;
    }
    return at->second;
}

void MetadataCacheFile::Writer::add(std::string_view folder, std::string_view name, const FileStamp& stamp,
    const MetadataValueViews& values, const std::vector<std::string_view>& warnings)
{
    const auto [folderAt, added] = m_folderAt.try_emplace(std::string(folder), m_folders.size());
    if (added)
        m_folders.push_back(text(folder));
    const auto putText = [this](Text ref) {
        put(m_entries, ref.Offset);
        put(m_entries, ref.Size);
    };
    put(m_entries, stamp.Size);
    put(m_entries, stamp.ModifiedNs);
    put(m_entries, stamp.Inode);
    put(m_entries, folderAt->second);
    put(m_entries, std::uint32_t { 0 }); // the flags
    putText(text(name));
    for (const std::string_view value : values)
        putText(text(value));
    put(m_entries, static_cast<std::uint32_t>(m_warnings.size()));
    put(m_entries, static_cast<std::uint32_t>(warnings.size()));
    for (const std::string_view warning : warnings)
        m_warnings.push_back(text(warning));
    ++m_entryCount;
}

std::string MetadataCacheFile::Writer::bytes() const
{
    std::string out(Magic);
    put(out, std::uint64_t { 0 }); // the checksum, once the rest is there
    put(out, ByteOrderMark);
    put(out, m_tableVersion);
    put(out, static_cast<std::uint32_t>(m_imageDir.size()));
    put(out, static_cast<std::uint32_t>(m_folders.size()));
    put(out, m_entryCount);
    put(out, static_cast<std::uint32_t>(m_warnings.size()));
    put(out, static_cast<std::uint32_t>(m_texts.size()));
    out += m_imageDir;
    for (const Text& folder : m_folders) {
        put(out, folder.Offset);
        put(out, folder.Size);
    }
    out += m_entries;
    for (const Text& warning : m_warnings) {
        put(out, warning.Offset);
        put(out, warning.Size);
    }
    out += m_texts;
    const std::uint64_t sum = checksum(out.data() + ChecksumAt + 8, out.size() - ChecksumAt - 8);
    std::memcpy(out.data() + ChecksumAt, &sum, sizeof sum);
    return out;
}

} // namespace lumigal
