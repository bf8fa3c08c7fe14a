// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailIndex.h"

#include "common/AtomicFileWriter.h"
#include "common/PathRules.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace lumigal {

namespace {

// One line per thumbnail: spec key, width, height and relative path, separated by tabs. The
// path comes last so that it may hold tabs itself; a path with a line break is not recorded.
constexpr char Tab = '\t';

bool readNumber(std::string_view text, std::int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

} // namespace

ThumbnailIndex ThumbnailIndex::load(const std::string& folder)
{
    ThumbnailIndex index;
    std::ifstream in(paths::joinPath(folder, FileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t a = line.find(Tab);
        const std::size_t b = a == std::string::npos ? a : line.find(Tab, a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find(Tab, b + 1);
        if (c == std::string::npos)
            continue;
        Entry entry { line.substr(0, a), {} };
        const std::string_view view(line);
        if (!readNumber(view.substr(a + 1, b - a - 1), entry.Size.Width)
            || !readNumber(view.substr(b + 1, c - b - 1), entry.Size.Height))
            continue;
        index.m_entries[line.substr(c + 1)] = std::move(entry);
    }
    return index;
}

const ThumbnailIndex::Entry* ThumbnailIndex::find(const std::string& relativePath) const
{
    const auto found = m_entries.find(relativePath);
    return found == m_entries.end() ? nullptr : &found->second;
}

void ThumbnailIndex::set(const std::string& relativePath, Entry entry)
{
    if (relativePath.find('\n') == std::string::npos && entry.SpecKey.find_first_of("\t\n") == std::string::npos)
        m_entries[relativePath] = std::move(entry);
}

void ThumbnailIndex::erase(const std::string& relativePath)
{
    m_entries.erase(relativePath);
}

void ThumbnailIndex::save(const std::string& folder) const
{
    // Sorted, so that an unchanged folder keeps an unchanged index.
    std::vector<const std::pair<const std::string, Entry>*> sorted;
    sorted.reserve(m_entries.size());
    for (const auto& item : m_entries)
        sorted.push_back(&item);
    std::ranges::sort(sorted, [](const auto* x, const auto* y) { return x->first < y->first; });

    std::string text;
    for (const auto* item : sorted) {
        const Entry& entry = item->second;
        text += entry.SpecKey + Tab + std::to_string(entry.Size.Width) + Tab + std::to_string(entry.Size.Height) + Tab
            + item->first + '\n';
    }
    AtomicFileWriter::writeFile(paths::joinPath(folder, FileName), text, AtomicFileRules { .CreateFolders = true });
}

} // namespace lumigal
