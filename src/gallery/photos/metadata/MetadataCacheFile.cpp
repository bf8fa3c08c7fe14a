// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/MetadataCacheFile.h"

#include <cstring>

namespace lumigal {

namespace {

// The first line names the kind and its version: a file of an earlier kind is simply not used.
constexpr std::string_view Magic = "lumigal metadata 3\n";
// Written as the machine holds it: a file from a machine of the other byte order is not used.
constexpr std::uint32_t ByteOrderMark = 0x01020304;

// After the magic: checksum (8), byte order mark, then the sizes of the parts that follow, in
// this order: the image directory's path, the folders, the entries, the warnings, the texts.
constexpr std::size_t ChecksumAt = Magic.size();
constexpr std::size_t HeaderSize = Magic.size() + 8 + 6 * 4;
constexpr std::size_t TextRefSize = 8; // offset and size in the area of texts
// An entry: size, time, inode, time taken (8 each), folder, flags, then the texts of its name,
// title, description and details, then its first warning and their count.
constexpr std::size_t EntrySize = 80;
constexpr std::size_t NameAt = 40;
constexpr std::size_t TitleAt = 48;
constexpr std::size_t DescriptionAt = 56;
constexpr std::size_t DetailsAt = 64;
constexpr std::size_t WarningsAt = 72;
constexpr std::uint32_t TakenKnown = 1;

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

std::optional<MetadataCacheFile> MetadataCacheFile::parse(FileBytes bytes, std::string_view imageDir)
{
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < HeaderSize || std::string_view(data, Magic.size()) != Magic)
        return std::nullopt;
    const char* header = data + ChecksumAt + 8;
    const std::uint64_t dirBytes = get<std::uint32_t>(header + 4);
    const std::uint64_t folders = get<std::uint32_t>(header + 8);
    const std::uint64_t entries = get<std::uint32_t>(header + 12);
    const std::uint64_t warnings = get<std::uint32_t>(header + 16);
    const std::uint64_t textBytes = get<std::uint32_t>(header + 20);
    if (get<std::uint32_t>(header) != ByteOrderMark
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
        if (get<std::uint32_t>(entry + 32) >= folders || get<std::uint32_t>(entry + 36) > TakenKnown
            || !textInside(entry + NameAt, textBytes) || !textInside(entry + TitleAt, textBytes)
            || !textInside(entry + DescriptionAt, textBytes) || !textInside(entry + DetailsAt, textBytes)
            || std::uint64_t { get<std::uint32_t>(entry + WarningsAt) } + get<std::uint32_t>(entry + WarningsAt + 4)
                > warnings)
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
    return get<std::uint32_t>(m_entries + std::size_t { entry } * EntrySize + 32);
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

PhotoInfoView MetadataCacheFile::info(std::uint32_t entry) const
{
    const std::size_t at = static_cast<std::size_t>(m_entries - m_folders) + std::size_t { entry } * EntrySize;
    return PhotoInfoView { textAt(at + TitleAt), textAt(at + DescriptionAt), taken(entry), textAt(at + DetailsAt) };
}

std::optional<std::int64_t> MetadataCacheFile::taken(std::uint32_t entry) const
{
    const char* at = m_entries + std::size_t { entry } * EntrySize;
    if (get<std::uint32_t>(at + 36) & TakenKnown)
        return get<std::int64_t>(at + 24);
    return std::nullopt;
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

MetadataCacheFile::Writer::Writer(std::string_view imageDir)
    : m_imageDir(imageDir)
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
    const PhotoInfoView& info, const std::vector<std::string_view>& warnings)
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
    put(m_entries, info.Taken.value_or(0));
    put(m_entries, folderAt->second);
    put(m_entries, info.Taken ? TakenKnown : std::uint32_t { 0 });
    putText(text(name));
    putText(text(info.Title));
    putText(text(info.Description));
    putText(text(info.Details));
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
